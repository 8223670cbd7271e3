/*
 * Shows the unit's staff number map and lets the user search, correct, clear, import and export
 * it. The searches and the full list both go through DM->aqGHZH, which feeds the grid. The form
 * also listens to that query, so its edit boxes follow the current record without the handlers
 * filling them. Handlers that change the data reopen the full list afterwards, which also drops an
 * earlier search. FormShow has to run before the list or the department choice holds anything.
 */
#include "TfGHZH.h"

#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "StaffDepts.h"
#include "StaffFormsFixture.h"
#include "StaffMap.h"
#include "TfGHZH_hlp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace zkw::widgets;

namespace {

// Makes a named line edit with a length limit; with digits set, it also goes through
// SetDigitsOnly, as the account search box does.
QLineEdit* makeEdit(const QString& name, int maxLength, QWidget* parent, bool digits = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (digits)
        SetDigitsOnly(e);
    return e;
}

} // namespace

TfGHZH::TfGHZH(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fGHZH"));
    setWindowTitle(QStringLiteral("工号账号对照表"));

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({
        {.field = "deptid", .title = "部门编号", .width = 80, .footer = {FooterKind::Text, "总数："}},
        {.field = "empid", .title = "工号", .width = 130, .footer = {FooterKind::Count, {}}},
        {.field = "pri_account", .title = "个人账号", .width = 110},
        {.field = "name", .title = "姓名", .width = 90},
        {.field = "alias", .title = "修正名", .width = 90},
    });
    // Rows are not edited in place: changes go through the boxes on the right and BtnSaveClick,
    // which checks for a number already in use.
    DBGrid1->setReadOnly(true);
    DBGrid1->setSortable(true);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* find = new QGroupBox(QStringLiteral("人员查询"), this);
    EdtFindName = makeEdit(QStringLiteral("EdtFindName"), 20, find);
    EdtFindAccount = makeEdit(QStringLiteral("EdtFindAccount"), 12, find, true);
    EdtFindEmpid = makeEdit(QStringLiteral("EdtFindEmpid"), 20, find);
    CmbFindDept = new QComboBox(find);
    CmbFindDept->setObjectName(QStringLiteral("CmbFindDept"));
    BtnFind = MakeButton(QStringLiteral("BtnFind"), QStringLiteral("查找"), find);
    auto* findLayout = new QFormLayout(find);
    findLayout->addRow(QStringLiteral("姓　　名[%]"), EdtFindName);
    findLayout->addRow(QStringLiteral("个人账号[%]"), EdtFindAccount);
    findLayout->addRow(QStringLiteral("工    号[%]"), EdtFindEmpid);
    findLayout->addRow(QStringLiteral("部    门"), CmbFindDept);
    findLayout->addRow(QString(), BtnFind);

    auto* edit = new QGroupBox(QStringLiteral("工号、修正名修改"), this);
    EdtAccount = makeEdit(QStringLiteral("EdtAccount"), 12, edit);
    // The account identifies the record to be saved and the name is for display, so both are
    // read-only; only the staff number and the alias can be typed.
    EdtAccount->setReadOnly(true);
    EdtName = makeEdit(QStringLiteral("EdtName"), 40, edit);
    EdtName->setReadOnly(true);
    EdtEmpid = makeEdit(QStringLiteral("EdtEmpid"), 20, edit);
    EdtAlias = makeEdit(QStringLiteral("EdtAlias"), 12, edit);
    BtnSave = MakeButton(QStringLiteral("BtnSave"), QStringLiteral("保存"), edit);
    auto* editLayout = new QFormLayout(edit);
    editLayout->addRow(QStringLiteral("个人账号"), EdtAccount);
    editLayout->addRow(QStringLiteral("姓    名"), EdtName);
    editLayout->addRow(QStringLiteral("工    号"), EdtEmpid);
    editLayout->addRow(QStringLiteral("修 正 名"), EdtAlias);
    editLayout->addRow(QString(), BtnSave);

    CheckBox1 = new QCheckBox(QStringLiteral("基本公积金账号作为工号导入"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    BtnImport = MakeButton(QStringLiteral("BtnImport"), QStringLiteral("导入"), this);
    BtnExport = MakeButton(QStringLiteral("BtnExport"), QStringLiteral("导出"), this);
    BtnHelp = MakeButton(QStringLiteral("BtnHelp"), QStringLiteral("格式说明"), this);
    BtnClear = MakeButton(QStringLiteral("BtnClear"), QStringLiteral("清空工号"), this);
    BtnExit = MakeButton(QStringLiteral("BtnExit"), QStringLiteral("退出"), this);

    auto* side = new QVBoxLayout;
    side->addWidget(find);
    side->addWidget(edit);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(DBGrid1, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addWidget(ProgressBar1, 1);
    for (QPushButton* b : {BtnImport, BtnExport, BtnHelp, BtnClear, BtnExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(900, 560);

    on(BtnFind, &QPushButton::clicked, this, &TfGHZH::BtnFindClick);
    on(BtnSave, &QPushButton::clicked, this, &TfGHZH::BtnSaveClick);
    on(BtnClear, &QPushButton::clicked, this, &TfGHZH::BtnClearClick);
    on(BtnImport, &QPushButton::clicked, this, &TfGHZH::BtnImportClick);
    on(BtnExport, &QPushButton::clicked, this, &TfGHZH::BtnExportClick);
    on(BtnHelp, &QPushButton::clicked, this, &TfGHZH::BtnHelpClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

    if (DM) {
        DBGrid1->setQuery(&DM->aqGHZH);
        // From here on, opening the query or moving to another row calls queryEvent. The edit
        // boxes already exist at this point, which showSelected relies on.
        DM->aqGHZH.addListener(this);
    }
}

TfGHZH::~TfGHZH()
{
    if (DM) {
        // The listener goes first, so that closing the query does not call back into a form that
        // is being destroyed.
        DM->aqGHZH.removeListener(this);
        DM->aqGHZH.close();
    }
}

void TfGHZH::FormShow()
{
    // Clearing first keeps a second showing from listing the departments twice. The "no
    // department" item must stay at index 0, since BtnFindClick takes that index as no choice.
    CmbFindDept->clear();
    CmbFindDept->addItem(NoDepartmentItem());
    CmbFindDept->addItems(DepartmentItems(DepartmentsOf(DM->Conn)));
    reopenList();
}

void TfGHZH::reopenList() { DM->aqGHZH.open(StaffMapListSql()); }

void TfGHZH::queryEvent(zkw::db::Query& query, zkw::db::QueryEvent event, int /*row*/)
{
    using zkw::db::QueryEvent;
    // Events of other queries and other kinds are ignored. Closed counts too, so that the boxes do
    // not keep the values of a list that is gone.
    if (&query == &DM->aqGHZH && (event == QueryEvent::CurrentChanged || event == QueryEvent::Opened || event == QueryEvent::Closed))
        showSelected();
}

// Copies the current record into the edit boxes, or blanks them when there is none. Text typed but
// not saved is overwritten whenever the current row changes.
void TfGHZH::showSelected()
{
    zkw::db::Query& q = DM->aqGHZH;
    // All three tests are needed before a field is read: the query is open, it has rows, and one
    // of them is current.
    const bool row = q.active() && !q.isEmpty() && q.recNo() > 0;
    auto text = [&](const char* field) { return row ? q.fieldByName(QLatin1String(field)).asString() : QString(); };
    EdtAccount->setText(text("pri_account"));
    EdtName->setText(text("name"));
    EdtEmpid->setText(text("empid"));
    EdtAlias->setText(text("alias"));
}

// Makes the first row with this account current. Without a match the current record stays as it
// is.
void TfGHZH::selectAccount(const QString& account)
{
    zkw::db::Query& q = DM->aqGHZH;
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, QStringLiteral("pri_account")).toString() == account) {
            // value() counts rows from 0 and setRecNo() from 1, so a match at r = 4 becomes record
            // 5.
            q.setRecNo(r + 1);
            return;
        }
}

void TfGHZH::BtnFindClick()
{
    StaffMapFilter filter{EdtFindName->text(), EdtFindAccount->text(), EdtFindEmpid->text(), {}};
    // Index 0 is the "no department" item and -1 an empty box; both leave filter.deptid empty.
    // Otherwise the code is taken out of the item's text.
    if (CmbFindDept->currentIndex() > 0)
        filter.deptid = CodeOf(CmbFindDept->currentText());
    zkw::db::Params params;
    const QString sql = StaffMapFindSql(filter, params);
    // The typed values travel in params, filled by StaffMapFindSql, so the statement and its
    // parameters must be opened together.
    DM->aqGHZH.open(sql, params);
}

// Saves the number and alias typed for the current record. The typed number loses its outer
// spaces, while the alias is passed on as typed.
void TfGHZH::BtnSaveClick()
{
    zkw::db::Query& q = DM->aqGHZH;
    if (!q.active() || q.isEmpty()) {
        ShowInfo(QStringLiteral("没有记录，无法保存!"));
        return;
    }
    // showSelected leaves the account blank when no row is current, so an empty box means nobody
    // is selected even though the list has rows.
    if (EdtAccount->text().isEmpty()) {
        ShowInfo(QStringLiteral("请在列表中选择人员!"));
        return;
    }
    // The old number and the department come from the query and the new values from the boxes, so
    // the save knows both what the record held and what it should hold.
    const StaffNumberChange change{EdtAccount->text(), q.fieldByName(QStringLiteral("empid")).asString(),
                                   q.fieldByName(QStringLiteral("deptid")).asString(), EdtEmpid->text().trimmed(),
                                   EdtAlias->text()};
    switch (SaveStaffNumber(DM->Conn, change)) {
    case StaffSaveResult::NumberTaken:
        // The list is not reopened here, so the typed text survives and can be corrected.
        ShowError(QStringLiteral("您输入的工号已存在,请更正后重试!"));
        EdtEmpid->setFocus();
        return;
    case StaffSaveResult::Failed:
        ShowError(SaveFailedText());
        return;
    case StaffSaveResult::Saved:
        break;
    }
    ShowInfo(QStringLiteral("保存成功!"));
    reopenList();
    // Reopening refills the edit boxes from whichever record is then current, so the account is
    // taken from change and not from EdtAccount.
    selectAccount(change.account);
}

void TfGHZH::BtnClearClick()
{
    if (AskOkCancel(QStringLiteral("确定清空工号吗？")) != IDOK)
        return;
    if (!ClearStaffNumbers(DM->Conn))
        ShowError(SaveFailedText());
    // Runs after a failure as well, so the grid shows what the database really holds.
    reopenList();
}

void TfGHZH::BtnImportClick()
{
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Open;
    request.filter = QStringLiteral("Excel文件 (*.xls *.xlsx)");
    const QStringList chosen = zkw::ui::interaction().fileDialog(request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    CheckBox1->setEnabled(false);
    // Runs on every way out, including an exception, so the option cannot stay disabled and the
    // bar returns to 0.
    const auto unlock = qScopeGuard([this] {
        CheckBox1->setEnabled(true);
        ProgressBar1->setValue(0);
    });
    const StaffMapImportOutcome outcome =
        ImportStaffMap(DM->Conn, chosen.first(), CheckBox1->isChecked(), CheckBox1->text(), [this](int done, int total) {
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(done);
            // Repainting on every row would slow the import. With 600 rows the forced repaints
            // come at 250, 500 and 600, the last one so that the bar ends full.
            if (done % 250 == 0 || done == total)
                ProgressBar1->repaint(); // the import holds the event loop

        });
    // When nothing was imported, the list and any search result in it are left alone.
    if (outcome.imported)
        reopenList();
}

void TfGHZH::BtnExportClick() { ExportStaffList(*DBGrid1, true); }

void TfGHZH::BtnHelpClick()
{
    TfGHZH_hlp help(this);
    RunChild(help);
}

// formshots: the map of a few staff.
ZKW_REGISTER_FORM(TfGHZH, 301, []() -> std::unique_ptr<QWidget> {
    // The fixture comes first because the constructor binds the grid to DM only when DM is set.
    StaffFormsFixture();
    return std::make_unique<TfGHZH>();
});
