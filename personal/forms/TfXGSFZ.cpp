/*
 * Corrects staff names and ID numbers in a grid bound to the shared query DM->aqMaster, which
 * reads a work table built each time the form is shown. A typed value passes from the cell editor
 * to the query and then to the table, and postPendingEdit pushes it through before sorting,
 * printing, saving, deleting or closing. The grid is detached before the query is closed, and a
 * grid without a query marks that the table could not be built.
 */
#include "TfXGSFZ.h"

#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "IdCorrection.h"
#include "OpeningForms.h"
#include "TransferPrints.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

TfXGSFZ::TfXGSFZ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fXGSFZ"_s);
    setWindowTitle(u"个人基本信息变更"_s);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    const auto column = [](const char* field, const char* title, int width, bool readOnly) {
        ColumnDef c;
        c.field = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        c.readOnly = readOnly;
        return c;
    };
    // Only name1 and id_card_num1 can be typed into; the values on record stay read-only beside
    // them for comparison.
    DBGridEh1->setColumns({column("pri_account", "公积金帐号", 110, true), column("name", "姓名", 80, true),
                           column("name1", "修改后姓名", 90, false),
                           column("id_card_num", "原身份证号", 150, true),
                           column("id_card_num1", "修改后身份证号", 150, false)});
    DBGridEh1->setSortable(true);
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    // The column argument is ignored, so a wrong number colours the whole row. The recorded number
    // comes from the query, the corrected one from the grid's cell.
    DBGridEh1->setCellColors([this](int row, int) {
        const zkw::db::Query* q = DBGridEh1->query();
        CellColors colors;
        if (q && IdCorrectionRowWrong(
                     q->value(row, u"id_card_num"_s).toString().trimmed(),
                     DBGridEh1->cellValue(row, DBGridEh1->columnOf(u"id_card_num1"_s)).toString().trimmed()))
            colors.background = Qt::red;
        return colors;
    });
    DBGridEh1->view()->installEventFilter(this);
    connect(DBGridEh1, &GridBase::sortMarksChanged, this,
            [this] { zkw::ui::guarded([this] { sortByMarks(); }); });

    btnApply = MakeButton(u"btnApply"_s, u"申请表"_s, this);
    btnSave = MakeButton(u"btnSave"_s, u"保存"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    on(btnApply, &QPushButton::clicked, this, &TfXGSFZ::btnApplyClick);
    on(btnSave, &QPushButton::clicked, this, &TfXGSFZ::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &TfXGSFZ::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    layout->addLayout(MakeButtonRow({btnApply, btnSave, btnExit}));
    resize(640, 420);
}

void TfXGSFZ::FormShow()
{
    DBGridEh1->setQuery(nullptr);
    DM->aqMaster.close();
    if (!BuildIdCorrectionTable())
        return;
    DM->aqMaster.setUpdateTable(kIdCorrectionTable);
    DM->aqMaster.open(IdCorrectionSelect());
    // Marks are cleared while no query is attached, so a resulting signal makes sortByMarks return
    // at once.
    DBGridEh1->setSortMarks({});
    DBGridEh1->setQuery(&DM->aqMaster);
    showCount();
}

void TfXGSFZ::showCount()
{
    FooterRow footer;
    footer.cells.insert(u"pri_account"_s,
                        {FooterKind::Text, u"总记录数:"_s + QString::number(DM->aqMaster.recordCount())});
    DBGridEh1->setFooterRows({footer});
}

void TfXGSFZ::sortByMarks()
{
    if (!DBGridEh1->query())
        return;
    // The edit must reach the table before the select runs again, or the reopened rows would lack
    // it.
    postPendingEdit();
    // A copy gets the field names for the ORDER BY; the grid keeps its own columns.
    QList<ColumnDef> recorded = DBGridEh1->columns();
    for (ColumnDef& c : recorded)
        c.field = RecordedSortField(c.field);
    DM->aqMaster.open(IdCorrectionSelect() + OrderByOfMarks(recorded, DBGridEh1->sortMarks()));
    showCount();
}

void TfXGSFZ::postPendingEdit()
{
    QTableView* view = DBGridEh1->view();
    // A closed editor lingers hidden until it is deleted.
    QWidget* editor = view->indexWidget(view->currentIndex());
    // Both slots are protected in Qt's item view, hence the calls by name. Committing comes first,
    // because closing the editor discards its text; NoHint keeps the view from moving to another
    // cell.
    if (editor && editor->isVisible()) {
        QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (DM->aqMaster.state() == zkw::db::DataSetState::Edit)
        DM->aqMaster.post();
}

void TfXGSFZ::btnApplyClick()
{
    postPendingEdit();
    if (ReadyIdCorrectionApplication())
        PrintPersonalInfoChangeApplication();
}

void TfXGSFZ::btnSaveClick()
{
    postPendingEdit();
    SaveIdCorrections();
}

void TfXGSFZ::deleteCurrentRow()
{
    zkw::db::Query& q = DM->aqMaster;
    // A different or null query means the table was not opened for this grid, so nothing may be
    // deleted.
    if (DBGridEh1->query() != &q || q.isEmpty())
        return;
    postPendingEdit();
    q.deleteRecord();
    showCount();
}

bool TfXGSFZ::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridEh1->view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl: Ctrl+Shift+Del goes on to the base class. Returning
        // true keeps the view from handling the key as well.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            zkw::ui::guarded([this] { deleteCurrentRow(); });
            return true;
        }
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

void TfXGSFZ::done(int result)
{
    // Posting stores a half-typed value in the work table only; SaveIdCorrections is not called on
    // closing.
    zkw::ui::guarded([this] {
        if (DBGridEh1->query())
            postPendingEdit();
    });
    DBGridEh1->setQuery(nullptr);
    DM->aqMaster.close();
    zkw::ui::TForm::done(result);
}

// formshots: the table is built when the form is shown; a number on record with a wrong check character
// shows its row red.
ZKW_REGISTER_FORM(TfXGSFZ, 445, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    DM->Conn.exec(u"insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) "
                  "select '10', '123456789024', '123456789024', '李四', '9906' "
                  "where not exists (select 1 from tb02_private where pri_account = '123456789024')"_s);
    // The first 17 digits give a weighted sum of 166, and 166 mod 11 = 1 calls for check character
    // 0, but the number ends in 1.
    DM->Conn.exec(
        u"insert into tb01_private_basic (pri_account, id_card_num, name) select '123456789024', "
        "'110101198512121231', '李四' where not exists (select 1 from tb01_private_basic where pri_account = '123456789024')"_s);
    return std::make_unique<TfXGSFZ>();
});
