/*
 * Shows the departments as a tree and lets the user add, change and delete them through the fields
 * beside it. Selecting a node runs TreeView1Change, which loads that department into the fields.
 * Each button handler checks the input, asks for confirmation, writes to the database and then
 * calls reopen, which reads everything back. depts_ is the list behind the tree and the fields;
 * loadedId_ names the department in the fields and selectedId_ the one selected in the tree. All
 * database access goes through conn().
 */
#include "TfBMTree.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "DataTree.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "Records.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

TfBMTree::TfBMTree(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fBMTree"));
    setWindowTitle(QStringLiteral("部门设定"));
    Label1 = MakeLabel(QStringLiteral("Label1"), {}, this);
    TreeView1 = new zkw::widgets::DataTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Enter in the combo has no returnPressed signal to connect to as the line edits have, so
    // eventFilter handles it.
    ComboBox1->installEventFilter(this);
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    Edit1 = edit("Edit1", 20);
    Edit2 = edit("Edit2", 20);
    Edit3 = edit("Edit3", 50);
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("新增"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("修改"), this);
    BitBtn3 = MakeButton(QStringLiteral("BitBtn3"), QStringLiteral("删除"), this);
    BitBtn4 = MakeButton(QStringLiteral("BitBtn4"), QStringLiteral("退出"), this);
    // Enter moves between the fields; no button takes it.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    const auto caption = [this](const char* text) {
        QLabel* l = MakeLabel({}, QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    QLabel* fixedParent = MakeLabel(QStringLiteral("Label6"), QStringLiteral("所属部门不能修改"), this);
    fixedParent->setStyleSheet(QStringLiteral("color: #c00000;"));
    fields->addWidget(caption("所属部门："), 0, 0);
    fields->addWidget(ComboBox1, 0, 1);
    fields->addWidget(fixedParent, 1, 1);
    fields->addWidget(caption("部门编号："), 2, 0);
    fields->addWidget(Edit1, 2, 1);
    fields->addWidget(caption("部门名称："), 3, 0);
    fields->addWidget(Edit2, 3, 1);
    fields->addWidget(caption("备    注："), 4, 0);
    fields->addWidget(Edit3, 4, 1);
    fields->setColumnMinimumWidth(1, 240);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addSpacing(16);
    right->addLayout(buttons);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(TreeView1, 1);
    body->addSpacing(12);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
    resize(720, 440);

    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, Edit3, [this] { Edit3->setFocus(); });
    connect(Edit3, &QLineEdit::returnPressed, BitBtn1, [this] { BitBtn1->setFocus(); });
    on(BitBtn1, &QPushButton::clicked, this, &TfBMTree::BitBtn1Click);
    on(BitBtn2, &QPushButton::clicked, this, &TfBMTree::BitBtn2Click);
    on(BitBtn3, &QPushButton::clicked, this, &TfBMTree::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    // Goes through guarded, not straight to the slot, since the slot is called from a lambda here
    // and not through on().
    connect(TreeView1, &zkw::widgets::DataTree::currentIdChanged, this,
            [this](const QString& id) { zkw::ui::guarded([&] { TreeView1Change(id); }); });
}

bool TfBMTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit1->setFocus();
            // Returning true ends the key press here, so neither the combo nor the dialog sees it.
            return true;
        }
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

// A connection given by setConnection wins over the data module's. With neither there is nothing
// to return a reference to, hence the exception.
zkw::db::Connection& TfBMTree::conn()
{
    if (conn_)
        return *conn_;
    if (!DM)
        throw zkw::db::Error(QStringLiteral("数据库未打开"));
    return DM->Conn;
}

void TfBMTree::FormShow()
{
    Label1->setText(QStringLiteral("单位名称：") + SysInfo.CompanyName + QStringLiteral("(000)"));
    // Read here only to find the first id; reopen reads the list again into depts_. An empty table
    // gives an empty id, which leaves the fields blank.
    const QList<TDept> depts = LoadDepartments(conn());
    reopen(depts.isEmpty() ? QString() : depts.first().deptid);
}

void TfBMTree::reopen(const QString& deptid)
{
    depts_ = LoadDepartments(conn());
    ComboBox1->clear();
    ComboBox1->addItems(DeptParentItems(depts_, SysInfo.CompanyName));
    // Adding items to an empty combo selects the first one, which would look like a chosen parent.
    ComboBox1->setCurrentIndex(-1);
    QList<zkw::widgets::TreeRow> rows;
    for (const TDept& d : depts_)
        rows.append({d.deptid, d.masterid, d.deptname + u'(' + d.deptid + u')'});
    TreeView1->setRows(rows, QString::fromUtf16(kRootDeptId));
    load(deptid);
    // Blocks currentIdChanged while the node is selected; otherwise TreeView1Change would load the
    // department a second time. The blocker lasts until the end of the function.
    const QSignalBlocker block(TreeView1);
    if (QTreeWidgetItem* item = TreeView1->itemOf(deptid)) {
        // Opens every ancestor so that the selected node isn't hidden in a collapsed branch.
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            up->setExpanded(true);
        TreeView1->setCurrentItem(item);
    }
    // The blocked signal didn't update selectedId_, so it is taken from the tree itself. This also
    // covers an id that has no node.
    selectedId_ = TreeView1->currentId();
}

// Clears first and fills only on a match, so an empty or unknown id leaves blank fields and an
// empty loadedId_.
void TfBMTree::load(const QString& deptid)
{
    loadedId_.clear();
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    ComboBox1->setCurrentIndex(-1);
    for (const TDept& d : depts_) {
        if (d.deptid != deptid)
            continue;
        loadedId_ = d.deptid;
        Edit1->setText(d.deptid);
        Edit2->setText(d.deptname);
        Edit3->setText(d.dmemo);
        // The parent is found by its code, not its text: for 0101 with masterid 01 the item whose
        // code is 01 is selected. Without a match the combo stays at -1, and typed() then passes
        // an empty parent.
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (CodeOf(ComboBox1->itemText(i)) == d.masterid)
                ComboBox1->setCurrentIndex(i);
        return;
    }
}

void TfBMTree::TreeView1Change(const QString& deptid)
{
    selectedId_ = deptid;
    load(deptid);
}

TDeptInput TfBMTree::typed() const
{
    return {ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString(), Edit1->text(), Edit2->text(),
            Edit3->text()};
}

// Returns true when the caller has to stop. By then the message has been shown and the focus is on
// the field at fault.
bool TfBMTree::refused(const TDeptCheck& check)
{
    if (check.ok())
        return false;
    if (check.error)
        ShowError(check.message);
    else
        ShowInfo(check.message);
    // Indexed by the numeric value of check.field, so the order here must match that enumeration.
    // The null entry at 0 stands for no particular field and leaves the focus alone.
    QWidget* const fields[] = {nullptr, ComboBox1, Edit1, Edit2, Edit3};
    if (QWidget* w = fields[int(check.field)])
        w->setFocus();
    return true;
}

void TfBMTree::BitBtn1Click()
{
    const TDeptInput in = typed();
    // The question is asked only once the check has passed, because || stops at a refusal.
    if (refused(CheckDeptAdd(conn(), in)) || AskOkCancel(QStringLiteral("添加该部门吗？")) != IDOK)
        return;
    const QString id = AddDept(conn(), in);
    ReloadDeptList(conn());
    // Selects the new department by the id AddDept returned, not by the raw text of the field.
    reopen(id);
}

void TfBMTree::BitBtn2Click()
{
    const TDeptInput in = typed();
    // loadedId_ still holds the number under which the department was loaded, so the row can be
    // found even when Edit1 now contains a new one.
    if (refused(CheckDeptEdit(conn(), in, loadedId_)) || AskOkCancel(QStringLiteral("确认修改吗？")) != IDOK)
        return;
    if (!RenumberDept(conn(), loadedId_, in)) {
        ShowInfo(QStringLiteral("保存失败！"));
        // Leaves without reopening, so what the user typed stays in the fields.
        return;
    }
    ReloadDeptList(conn());
    // load and itemOf look for this exact id, so blanks typed around the number would keep the
    // department from being found again.
    reopen(in.deptid.trimmed());
}

void TfBMTree::BitBtn3Click()
{
    if (refused(CheckDeptDelete(conn(), Edit1->text(), selectedId_)) ||
        AskOkCancel(QStringLiteral("确定删除吗？")) != IDOK)
        return;
    // The department that followed the deleted one takes its place; the one before it when it was last.
    QString next;
    // Has to run before reopen replaces depts_. With three departments, deleting index 1 picks
    // index 2, deleting index 2 picks index 1, and deleting a sole department gives an empty id.
    // The neighbour is taken in list order, so it may belong to another branch.
    for (int i = 0; i < depts_.size(); ++i)
        if (depts_[i].deptid == selectedId_)
            next = i + 1 < depts_.size() ? depts_[i + 1].deptid : i > 0 ? depts_[i - 1].deptid : QString();
    DeleteDept(conn(), selectedId_);
    ReloadDeptList(conn());
    reopen(next);
}

// formshots: a small tree of departments on a database of its own.
ZKW_REGISTER_FORM(TfBMTree, 300, []() -> std::unique_ptr<QWidget> {
    // Declared before db so that the connection is closed before the folder is removed at exit.
    static QTemporaryDir dir;
    static zkw::db::Connection db;
    // Both statics survive between calls, so tables and rows are created once and reused
    // afterwards.
    if (!db.isOpen()) {
        db.open(dir.filePath(QStringLiteral("bmtree.db")));
        db.execScript("create table department (masterid varchar(20), deptid varchar(20), deptname text, dmemo text);"
                      "create table deptemp (deptid varchar(20), empid varchar(20), orderid integer);"
                      "create table tb_anolog (anolog_account varchar(12), name text, deptid varchar(20));");
        const char* rows[][4] = {{"", "000", "无部门", ""},       {"000", "01", "综合管理部", "行政与人事"},
                                 {"01", "0101", "人事科", ""},    {"01", "0102", "行政科", ""},
                                 {"000", "02", "财务部", ""},     {"000", "03", "研发中心", "含两个实验室"},
                                 {"03", "0301", "软件开发室", ""}, {"03", "0302", "测试室", ""}};
        for (const auto& r : rows)
            db.exec(QStringLiteral("insert into department values (?, ?, ?, ?)"),
                    {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3])});
    }
    SysInfo.CompanyName = QStringLiteral("示例科技有限公司");
    auto f = std::make_unique<TfBMTree>();
    // Must come before FormShow, which already reads through conn() and would otherwise turn to
    // DM.
    f->setConnection(&db);
    f->FormShow();
    // Comes last because FormShow rebuilds the tree and opens only the ancestors of the selected
    // node.
    f->TreeView1->expandAll();
    return f;
});
