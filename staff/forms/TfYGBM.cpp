/*
 * Moves staff between departments by dragging rows between two lists. Each list is a ListState
 * that joins a grid, its query and the last statement with its parameters, so the list can be read
 * again after a sort or a move. Choosing a department or searching goes through openList; a drag
 * goes from eventFilter to startDrag, and the drop to dropOn, which writes the move and rereads
 * both lists. The department boxes above the lists, not the rows shown, decide where a drop goes.
 */
#include "TfYGBM.h"

#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "StaffDepts.h"
#include "StaffFormsFixture.h"
#include "StaffMap.h"
#include "TfDupDept.h"
#include "TfFindAll.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace zkw::widgets;

namespace {

// A private format marks the drags started here; startDrag sets it and the filter asks for it
// before accepting.
const QString kDragFormat = QStringLiteral("application/x-zkw-staff-rows");

DataGrid* staffGrid(const QString& name, QWidget* parent)
{
    auto* g = new DataGrid(parent);
    g->setObjectName(name);
    g->setColumns({
        {.field = "empid", .title = "工号", .width = 110},
        {.field = "pri_account", .title = "个人账号", .width = 110},
        {.field = "name", .title = "姓名", .width = 80},
    });
    g->setReadOnly(true);
    g->setSortable(true);
    // Sorting is done by the database: a change of the sort marks leads to reread, which adds an
    // ORDER BY to the statement.
    g->setSortMode(DataGrid::SortMode::ByQuery);
    // Several rows can be selected, so one drag can move them together.
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Mouse and drop events arrive at the viewport, not at the grid, so drops are enabled there
    // and the event filter is installed there too.
    g->view()->viewport()->setAcceptDrops(true);
    return g;
}

QLineEdit* queryEdit(const QString& name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* deptCombo(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(160);
    return c;
}

// The department code of a list's choice; empty when nothing is chosen.
QString chosenDept(const QComboBox* combo) { return combo->currentIndex() < 0 ? QString() : CodeOf(combo->currentText()); }

} // namespace

// Without a data module the queries get a null connection, so the constructor itself can run
// without one.
TfYGBM::TfYGBM(QWidget* owner)
    : zkw::ui::TForm(owner), aqLeft(DM ? &DM->Conn : nullptr, QStringLiteral("aqLeft")),
      aqRight(DM ? &DM->Conn : nullptr, QStringLiteral("aqRight"))
{
    setObjectName(QStringLiteral("fYGBM"));
    setWindowTitle(QStringLiteral("员工部门对照表"));

    ComboBox1 = deptCombo(QStringLiteral("ComboBox1"), this);
    ComboBox2 = deptCombo(QStringLiteral("ComboBox2"), this);
    DBGrid1 = staffGrid(QStringLiteral("DBGrid1"), this);
    DBGrid2 = staffGrid(QStringLiteral("DBGrid2"), this);
    DBGrid1->setQuery(&aqLeft);
    DBGrid2->setQuery(&aqRight);
    // The statement and parameters start empty, which reread takes as a list that was never
    // opened.
    left_ = {DBGrid1, &aqLeft, {}, {}};
    right_ = {DBGrid2, &aqRight, {}, {}};

    auto* box = new QGroupBox(QStringLiteral("查询条件"), this);
    Edit1 = queryEdit(QStringLiteral("Edit1"), 20, box);
    Edit2 = queryEdit(QStringLiteral("Edit2"), 12, box);
    SetDigitsOnly(Edit2);
    Edit3 = queryEdit(QStringLiteral("Edit3"), 20, box);
    ComboBox3 = deptCombo(QStringLiteral("ComboBox3"), box);
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("部门内查询"), box);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("单位内查询"), box);
    Button3 = MakeButton(QStringLiteral("Button3"), QStringLiteral("退出"), box);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("工    号[%]"), Edit1);
    fields->addRow(QStringLiteral("个人账号[%]"), Edit2);
    fields->addRow(QStringLiteral("姓    名[%]"), Edit3);
    fields->addRow(QStringLiteral("部    门"), ComboBox3);
    auto* queryButtons = new QVBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3})
        queryButtons->addWidget(b);
    queryButtons->addStretch();
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addLayout(fields, 1);
    boxLayout->addLayout(queryButtons);

    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("对左右列表中的员工进行拖动，即可完成部门内的转移"), this);
    Label2 = MakeLabel(QStringLiteral("Label2"),
                       QStringLiteral("\"部门内查询\"所获得的结果只显示已拥有工号的员工信息,对于未分配工号的员工请点击"
                                      "\"单位内查询\"按钮进行查询。"),
                       this);
    Label2->setWordWrap(true);

    auto* leftSide = new QVBoxLayout;
    leftSide->addWidget(ComboBox1);
    leftSide->addWidget(DBGrid1, 1);
    auto* rightSide = new QVBoxLayout;
    rightSide->addWidget(ComboBox2);
    rightSide->addWidget(DBGrid2, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(leftSide, 1);
    lists->addLayout(rightSide, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(Label1);
    layout->addWidget(box);
    layout->addWidget(Label2);
    resize(820, 640);

    // The activated signal comes from a choice by the user, not from setCurrentIndex. Button1Click
    // relies on this: it sets ComboBox1 without starting the full department query over its search
    // result.
    connect(ComboBox1, &QComboBox::activated, this, [this] { zkw::ui::guarded([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { zkw::ui::guarded([this] { ComboBox2Change(); }); });
    on(Button1, &QPushButton::clicked, this, &TfYGBM::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TfYGBM::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    for (ListState* list : {&left_, &right_}) {
        connect(list->grid, &DataGrid::sortMarksChanged, this, [this, list] {
            zkw::ui::guarded([this, list] {
                // A click on a header before a department was opened has nothing to sort.
                if (list->query->active())
                    reread(*list);
            });
        });
        list->grid->view()->viewport()->installEventFilter(this);
    }
}

// The grids are child widgets and are destroyed by the base class, after the query members are
// gone. They must let go of the queries first, or they would hold dangling pointers.
TfYGBM::~TfYGBM()
{
    DBGrid1->setQuery(nullptr);
    DBGrid2->setQuery(nullptr);
    aqLeft.close();
    aqRight.close();
}

// Lets the user deal with duplicate links before the form is used. The result is true in every
// case, whatever happened in that dialog.
bool TfYGBM::initInfo()
{
    if (DM && HasDuplicateLinks(DM->Conn)) {
        TfDupDept dup(this);
        RunChild(dup);
    }
    return true;
}

void TfYGBM::FormShow()
{
    // A failed relinking is reported, but the department boxes are still filled.
    if (!RelinkSimulatedAccounts(DM->Conn))
        ShowError(SaveFailedText());
    const QStringList depts = DepartmentItems(DepartmentsOf(DM->Conn));
    ComboBox1->clear();
    ComboBox1->addItem(NoDepartmentItem());
    ComboBox1->addItems(depts);
    // Qt selects the first item added to an empty box, so the index is set back to -1 to start
    // with no department chosen.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->clear();
    // The right box has no entry for staff without a department, so that choice exists only on the
    // left and in the search.
    ComboBox2->addItems(depts);
    ComboBox2->setCurrentIndex(-1);
    ComboBox3->clear();
    // The blank entry at index 0 means no department condition; real choices start at index 1, and
    // both search buttons test for that.
    ComboBox3->addItem(QString());
    ComboBox3->addItem(NoDepartmentItem());
    ComboBox3->addItems(depts);
}

// Common way to open a list with a new statement. The statement and parameters are stored before
// the marks are cleared, so a reread caused by the clearing would already use the new ones. The
// new list starts unsorted.
void TfYGBM::openList(ListState& list, const QString& sql, const zkw::db::Params& params)
{
    list.sql = sql;
    list.params = params;
    list.grid->setSortMarks({});
    list.query->open(sql, params);
}

void TfYGBM::reread(ListState& list)
{
    // The ORDER BY is added to the stored statement and not saved in it, so repeated sorting does
    // not pile up clauses. A statement passed to openList must therefore allow one at its end.
    if (!list.sql.isEmpty())
        list.query->open(list.sql + OrderByOfMarks(list.grid->columns(), list.grid->sortMarks()), list.params);
}

void TfYGBM::ComboBox1Change()
{
    const QString dept = chosenDept(ComboBox1);
    // The parameters must match the statement that DeptStaffSql builds: code 000 is opened with an
    // empty list, while a code such as 012 is bound as the one value.
    if (!dept.isEmpty())
        openList(left_, DeptStaffSql(dept), zkw::db::Params(dept == u"000" ? QVariantList{} : QVariantList{dept}));
}

void TfYGBM::ComboBox2Change()
{
    const QString dept = chosenDept(ComboBox2);
    if (!dept.isEmpty())
        openList(right_, DeptStaffSql(dept), zkw::db::Params(QVariantList{dept}));
}

void TfYGBM::Button1Click()
{
    // Covers both no choice (-1) and the blank entry (0): this search needs a department.
    if (ComboBox3->currentIndex() < 1) {
        ShowError(QStringLiteral("请选择部门！"));
        return;
    }
    const QString dept = CodeOf(ComboBox3->currentText());
    // The left box has to follow the search, because a later drop takes the left department from
    // it.
    ComboBox1->setCurrentIndex(ComboBox1->findText(ComboBox3->currentText()));
    zkw::db::Params params;
    // The call also fills params, so it must come before openList uses them.
    const QString sql = DeptStaffFindSql({Edit1->text(), Edit2->text(), Edit3->text(), dept}, params);
    openList(left_, sql, params);
}

void TfYGBM::Button2Click()
{
    // Here the department is optional; an empty code searches the whole unit.
    const QString dept = ComboBox3->currentIndex() > 0 ? CodeOf(ComboBox3->currentText()) : QString();
    TfFindAll found(this);
    // The result is opened in the data module's shared query, which the dialog then shows. It is
    // closed on both paths, but not before the dialog has ended.
    if (OpenFindAll(DM->aqFindAll, {Edit1->text(), Edit2->text(), Edit3->text(), dept}, found.BaseSql) > 0) {
        RunChild(found);
        DM->aqFindAll.close();
        return;
    }
    ShowInfo(QStringLiteral("查找不到符合条件的记录！"));
    DM->aqFindAll.close();
}

// Copies the selected rows out of the query as plain values, so they stay valid when the lists are
// read again.
QList<DraggedStaff> TfYGBM::selectedRows(const ListState& list) const
{
    QList<DraggedStaff> rows;
    const zkw::db::Query& q = *list.query;
    // Some statements deliver a separate emp_empid and others do not. With empid A1 and emp_empid
    // 7 the row carries both; without that field A1 is used twice.
    const bool ownNumbers = q.hasField(QStringLiteral("emp_empid"));
    for (int r = 0; r < q.recordCount(); ++r) {
        if (!q.isRowSelected(r))
            continue;
        const QString empid = q.value(r, QStringLiteral("empid")).toString().trimmed();
        rows.append({empid, ownNumbers ? q.value(r, QStringLiteral("emp_empid")).toString().trimmed() : empid,
                     q.value(r, QStringLiteral("pri_account")).toString(), q.value(r, QStringLiteral("name")).toString()});
    }
    return rows;
}

// Fills both codes and tells whether a move makes sense. A missing choice is reported; equal
// departments, such as 003 on both sides, end the drop without a message.
bool TfYGBM::dropDepartments(QString& left, QString& right)
{
    left = chosenDept(ComboBox1);
    right = chosenDept(ComboBox2);
    if (left.isEmpty() || right.isEmpty()) {
        ShowError(QStringLiteral("请选择部门！"));
        return false;
    }
    return left != right;
}

void TfYGBM::DBGrid1DragDrop(QObject* source) { dropOn(left_, right_, source); }

void TfYGBM::DBGrid2DragDrop(QObject* source) { dropOn(right_, left_, source); }

void TfYGBM::dropOn(ListState& target, const ListState& from, QObject* source)
{
    // Rows are taken from the opposite list only, whether the source is given as its view or as
    // its viewport.
    if (source != from.grid->view() && source != from.grid->view()->viewport())
        return;
    QString left, right;
    if (!dropDepartments(left, right))
        return;
    const QList<DraggedStaff> rows = selectedRows(from);
    // The target is recognised by its address, so callers must pass left_ and right_ themselves,
    // not copies.
    const bool moved = &target == &left_ ? MoveToLeftDept(DM->Conn, rows, left) : MoveToRightDept(DM->Conn, rows, right);
    if (!moved)
        ShowError(SaveFailedText());
    // Both lists are read again even after a failed move, so they show what the database holds.
    reread(left_);
    reread(right_);
}

// Dragging starts from a pressed row once the mouse has moved far enough; a press on a selected row keeps
// the selection, so that several rows move together. A list takes drops only from the other list.
bool TfYGBM::eventFilter(QObject* watched, QEvent* event)
{
    ListState* list = watched == DBGrid1->view()->viewport() ? &left_
        : watched == DBGrid2->view()->viewport()            ? &right_
                                                             : nullptr;
    if (!list)
        return zkw::ui::TForm::eventFilter(watched, event);
    QTableView* view = list->grid->view();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Each press forgets the one before, so an old press cannot start a drag.
        pressedIn_ = nullptr;
        pressKept_ = false;
        const QModelIndex at = view->indexAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && at.isValid()) {
            pressPos_ = e->position().toPoint();
            pressedIn_ = watched;
            // The view would reduce the selection to the pressed row, so the event is kept from
            // it. With Ctrl or Shift held the view handles the press and changes the selection as
            // usual.
            if (e->modifiers() == Qt::NoModifier && view->selectionModel()->isRowSelected(at.row(), {})) {
                pressKept_ = true;
                return true; // keep the selection for a drag
            }
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both axes: with a start distance of 10, a move of 6 across
        // and 4 down is enough.
        if (pressedIn_ == watched && (e->buttons() & Qt::LeftButton)
            && (e->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before startDrag, because exec() runs until the drop and further moves must
            // not begin a second drag.
            pressedIn_ = nullptr;
            startDrag(*list);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // A plain click on a selected row that did not drag selects that row alone.
        const QModelIndex at = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Makes up for the press withheld above: with rows 2 to 4 selected, a click on row 3
        // leaves row 3 alone. After a drag pressedIn_ is null, so the selection is not reduced.
        if (pressKept_ && pressedIn_ == watched && at.isValid())
            view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        pressedIn_ = nullptr;
        pressKept_ = false;
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter and move events both derive from QDropEvent, so one cast serves them.
        // Returning true keeps the view's own handling from changing the answer.
        auto* e = static_cast<QDropEvent*>(event);
        QObject* other = list == &left_ ? DBGrid2->view()->viewport() : DBGrid1->view()->viewport();
        // The source is the object given to QDrag, here the viewport. A drag from the same list or
        // from another program fails this comparison.
        if (e->source() == other && e->mimeData()->hasFormat(kDragFormat))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        e->acceptProposedAction();
        QObject* source = e->source();
        zkw::ui::guarded([&] {
            if (list == &left_)
                DBGrid1DragDrop(source);
            else
                DBGrid2DragDrop(source);
        });
        return true;
    }
    default:
        break;
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

void TfYGBM::startDrag(ListState& list)
{
    // An empty selection gives no drag, so a drop started here has rows to move.
    if (list.query->selectedBookmarks().isEmpty())
        return;
    auto* drag = new QDrag(list.grid->view()->viewport());
    auto* rows = new QMimeData;
    // The data holds just the number of rows as text, such as 3. The rows themselves are read from
    // the source list's selection at the drop, so that selection must survive the drag.
    rows->setData(kDragFormat, QByteArray::number(list.query->selectedBookmarks().size()));
    drag->setMimeData(rows);
    drag->exec(Qt::MoveAction);
}

// formshots: the staff without a department beside a department's staff, chosen once the form is shown.
ZKW_REGISTER_FORM(TfYGBM, 303, []() -> std::unique_ptr<QWidget> {
    StaffFormsFixture();
    auto f = std::make_unique<TfYGBM>();
    // The form's own shown() runs from a timer queued when it is shown: this one is queued after it.
    QTimer::singleShot(0, f.get(), [form = f.get()] {
        QTimer::singleShot(0, form, [form] {
            form->ComboBox1->setCurrentIndex(0);
            // Setting the index does not emit activated, so the handler is called directly. Index
            // 0 is the entry without a department on the left, but the first real department on
            // the right.
            form->ComboBox1Change();
            form->ComboBox2->setCurrentIndex(0);
            form->ComboBox2Change();
            form->aqRight.selectRows(0, 0);
        });
    });
    return f;
});
