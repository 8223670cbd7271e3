/*
 * Shows a log of submitted account changes in a grid, with filters above it and a row of document
 * buttons. The rows come through the shared query DM->aqZL: FormActivate or btnQueryClick has it
 * opened, the grid displays it, and current() reads the selected row for the document handlers.
 * The form also listens to that query, so a change of row leads through queryEvent to
 * updateButtons. FormActivate takes over a request left in ZLRetReceipt as well. Because the query
 * belongs to the data module and not to the form, the destructor has to detach the grid and the
 * listener from it.
 */
#include "TfZLGL.h"

#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "Edits.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "Records.h"
#include "WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace zkw::widgets;

TfZLGL* fZLGL = nullptr;

namespace {

const QString kAll = QStringLiteral("全部");

// Returns the pointer it was given with its concrete type kept, so a widget can be created, named
// and stored in its member in one expression.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLineEdit* edit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(120);
    // Starts disabled to match chkTime, which starts unchecked; chkTimeClick enables both date
    // boxes when it is ticked.
    d->setEnabled(false);
    return d;
}

// Builds the column list anew on each call, so the code texts are those loaded at the time
// FormActivate runs, not those present when the form was constructed.
QList<ColumnDef> logColumns()
{
    const auto codes = [](const QStringList& list) { return CodeTexts(list); };
    // The order matters beyond looks: chkFreezeClick freezes by count, and the first five columns
    // end with the name. The footer label stands under the first column and the count under the
    // second. The query has to supply workdate_cn and TJDeadline_cn under those names, since the
    // table itself holds workdate and TJDeadline.
    return {
        {.field = "operid", .title = "网上业务流水号", .width = 120, .footer = {FooterKind::Text, "总记录数："}},
        {.field = "workdate_cn", .title = "操作日期", .width = 82, .footer = {FooterKind::Count, {}}},
        {.field = "result", .title = "操作结果", .width = 64, .display = CellDisplay::Codes, .codes = codes(ResultList)},
        {.field = "ywlx", .title = "业务类型", .width = 110, .display = CellDisplay::Codes, .codes = codes(CodeList912)},
        {.field = "name", .title = "职工姓名", .width = 72},
        {.field = "id_card_num", .title = "证件号码", .width = 160},
        {.field = "zhlx", .title = "账户类型", .width = 64, .display = CellDisplay::Codes, .codes = codes(AcctTypeList)},
        {.field = "pri_account", .title = "公积金账号", .width = 100},
        {.field = "salary", .title = "缴存基数", .width = 76, .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.field = "proportion", .title = "缴存比例", .width = 64, .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.field = "month_pay", .title = "缴存额", .width = 76, .alignment = Qt::AlignRight | Qt::AlignVCenter},
        {.field = "out_unit_name", .title = "转入单位名称", .width = 160},
        {.field = "out_unit_code", .title = "转入单位账号", .width = 100},
        {.field = "TJDeadline_cn", .title = "停缴期限", .width = 64},
        {.field = "DXHTJReason", .title = "停缴原因", .width = 120, .display = CellDisplay::Codes, .codes = codes(CodeList913)},
        {.field = "remark", .title = "备注", .width = 200},
    };
}

} // namespace

TfZLGL::TfZLGL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fZLGL"));
    setWindowTitle(QStringLiteral("职工变更业务查询"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    fZLGL = this;

    auto* filters = named(new QGroupBox(QStringLiteral("查询条件"), this), "GroupBox1");
    cbZHLX = named(new CodeCombo(filters), "cbZHLX");
    cbYWLX = named(new CodeCombo(filters), "cbYWLX");
    cbResult = named(new QComboBox(filters), "cbResult");
    // btnQueryClick passes the chosen text itself to the filter, so these captions are data as
    // well as display.
    cbResult->addItems({kAll, QStringLiteral("成功"), QStringLiteral("失败")});
    edtAccount = edit(filters, "edtAccount", 12);
    edtName = edit(filters, "edtName", 20);
    edtIdNo = edit(filters, "edtIdNo", 18);
    chkTime = named(new QCheckBox(QStringLiteral("启用时间查询"), filters), "chkTime");
    dtpBegin = dateEdit(filters, "dtpBegin");
    dtpEnd = dateEdit(filters, "dtpEnd");
    chkFreeze = named(new QCheckBox(QStringLiteral("冻结列"), filters), "chkFreeze");
    // Ticked before the handler is connected further down, so nothing runs here; FormActivate
    // applies the state once the grid has its columns.
    chkFreeze->setChecked(true);
    auto* grid = new QGridLayout(filters);
    const auto label = [filters](const char* text) { return new QLabel(QString::fromUtf8(text), filters); };
    grid->addWidget(label("账户类型"), 0, 0);
    grid->addWidget(cbZHLX, 0, 1);
    grid->addWidget(label("业务类型"), 0, 2);
    grid->addWidget(cbYWLX, 0, 3);
    grid->addWidget(label("操作结果"), 0, 4);
    grid->addWidget(cbResult, 0, 5);
    grid->addWidget(label("公积金账号[%]"), 1, 0);
    grid->addWidget(edtAccount, 1, 1);
    grid->addWidget(label("姓名[%]"), 1, 2);
    grid->addWidget(edtName, 1, 3);
    grid->addWidget(label("证件号码"), 1, 4);
    grid->addWidget(edtIdNo, 1, 5);
    grid->addWidget(chkTime, 2, 0);
    auto* times = new QHBoxLayout;
    times->addWidget(label("开始时间"));
    times->addWidget(dtpBegin);
    times->addSpacing(12);
    times->addWidget(label("结束时间"));
    times->addWidget(dtpEnd);
    times->addStretch();
    // The two dates share one cell that spans columns 1 to 3, which leaves column 5 free for the
    // freeze box.
    grid->addLayout(times, 2, 1, 1, 3);
    grid->addWidget(chkFreeze, 2, 5);
    // Columns 1, 3 and 5 hold the input fields and share the spare width; the labels in 0, 2 and 4
    // keep their natural size.
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);

    const auto button = [this](const char* text, const char* name) {
        return named(new QPushButton(QString::fromUtf8(text), this), name);
    };
    btnQuery = button("查询", "btnQuery");
    btnExport = button("导出", "btnExport");
    btnUpdate = button("更新", "btnUpdate");
    btnReceipt = button("回执单", "btnReceipt");
    btnZYTZS = button("转移通知书", "btnZYTZS");
    btnTJBB = button("停缴报表", "btnTJBB");
    btnYWQD = button("业务清单", "btnYWQD");
    btnFCSHB = button("封存审核表", "btnFCSHB");
    btnJSTZB = button("基数调整表", "btnJSTZB");
    btnGZBG = button("个别员工工资变更", "btnGZBG");
    btnExit = button("退出", "btnExit");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnQuery, btnExport, btnUpdate, btnReceipt, btnZYTZS, btnTJBB, btnYWQD, btnFCSHB, btnJSTZB,
                           btnGZBG, btnExit})
        buttons->addWidget(b);
    buttons->addStretch();

    lblNote = named(new QLabel(QStringLiteral("本系统提供近两年的业务查询及凭证下载。如有需要，请及时保存。"), this), "lblNote");
    lblNote->setStyleSheet(QStringLiteral("color: #c00000;"));

    DBGridEh1 = named(new DataGrid(this), "DBGridEh1");
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setSortable(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addLayout(buttons);
    layout->addWidget(lblNote);
    // The stretch factor gives the grid the spare height when the window grows.
    layout->addWidget(DBGridEh1, 1);
    resize(1180, 640);

    on(btnQuery, &QPushButton::clicked, this, &TfZLGL::btnQueryClick);
    on(btnExport, &QPushButton::clicked, this, &TfZLGL::btnExportClick);
    on(btnUpdate, &QPushButton::clicked, this, &TfZLGL::btnUpdateClick);
    on(btnReceipt, &QPushButton::clicked, this, &TfZLGL::btnReceiptClick);
    on(btnZYTZS, &QPushButton::clicked, this, &TfZLGL::btnZYTZSClick);
    on(btnTJBB, &QPushButton::clicked, this, &TfZLGL::btnTJBBClick);
    on(btnYWQD, &QPushButton::clicked, this, &TfZLGL::btnYWQDClick);
    on(btnFCSHB, &QPushButton::clicked, this, &TfZLGL::btnFCSHBClick);
    on(btnJSTZB, &QPushButton::clicked, this, &TfZLGL::btnJSTZBClick);
    on(btnGZBG, &QPushButton::clicked, this, &TfZLGL::btnGZBGClick);
    // QDialog::reject ends in the virtual done(), so leaving by this button also closes the log
    // query.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    on(chkTime, &QCheckBox::toggled, this, &TfZLGL::chkTimeClick);
    on(chkFreeze, &QCheckBox::toggled, this, &TfZLGL::chkFreezeClick);

    // Comes after all the widgets exist, because an event from the query leads to updateButtons,
    // which touches six of the buttons.
    DM->aqZL.addListener(this);
    // Sets the buttons for a form without a selected row, until the first list is opened.
    updateButtons();
}

TfZLGL::~TfZLGL()
{
    // The grid lets go of the query first, so it no longer refers to it while the query closes and
    // the form is taken apart.
    DBGridEh1->setQuery(nullptr);
    if (DM) {
        // Unregistered before the close, so that the Closed event does not call back into a form
        // that is being destroyed.
        DM->aqZL.removeListener(this);
        DM->aqZL.close();
    }
    // A form constructed later has already put itself into the pointer, and that one must stay
    // reachable.
    if (fZLGL == this)
        fZLGL = nullptr;
}

// The list is opened here and not in the constructor, so building the form alone reads no log
// rows.
void TfZLGL::shown() { FormActivate(); }

// Closes the query while the form is still listening, so the buttons follow the emptied list. The
// form object survives this, and showing it again reopens the list through FormActivate.
void TfZLGL::done(int result)
{
    DM->aqZL.close();
    TForm::done(result);
}

void TfZLGL::FormActivate()
{
    zkw::ui::BusyCursor busy;
    FillCodeCombo(cbZHLX, CodeList103, CodeCombo::Leading::All);
    FillCodeCombo(cbYWLX, CodeList912, CodeCombo::Leading::All);
    // The grid is detached while its columns are replaced and the query is reopened, and attached
    // again below when both fit together.
    DBGridEh1->setQuery(nullptr);
    DBGridEh1->setColumns(logColumns());
    // Both dates go back to today on every activation, so a range chosen earlier is lost after a
    // print dialog, even if chkTime is still ticked.
    dtpBegin->setDate(QDate::currentDate());
    dtpEnd->setDate(QDate::currentDate());
    // The value "1" is left by the receipt button of the result box. The business combo is then
    // set to the same code that selects the rows, so the filter shown agrees with the list.
    if (ZLRetReceipt == QLatin1String("1")) {
        cbYWLX->setCode(ZLRetYwlx);
        OpenZLLogOfToday(ZLRetYwlx);
        // The request is used up once; without the reset, each later activation would again show
        // only today's rows of that business.
        ZLRetReceipt = QStringLiteral("0");
    } else {
        // An empty filter is used here even if the text boxes still hold something; their contents
        // count again at the next click on the query button.
        OpenZLLog({});
    }
    DBGridEh1->setQuery(&DM->aqZL);
    // Applied again because the columns were just replaced.
    chkFreezeClick();
    updateButtons();
}

void TfZLGL::btnQueryClick()
{
    // The two code combos give codes while the result box gives its text. The time range stays
    // absent unless chkTime is ticked, so the dates in the disabled boxes have no effect.
    TZLFilter f{cbZHLX->code(),  cbYWLX->code(),           edtAccount->text(), edtName->text(),
                edtIdNo->text(),       cbResult->currentText(), std::nullopt};
    if (chkTime->isChecked())
        f.time = std::make_pair(dtpBegin->date(), dtpEnd->date());
    const int rows = OpenZLLog(f);
    updateButtons();
    // The message belongs to an explicit search; FormActivate opens an empty list without a word.
    if (rows == 0)
        ShowInfo(QStringLiteral("没有查询到符合条件的记录"));
}

void TfZLGL::btnExportClick() { ExportZLLog(*DBGridEh1, DM->aqZL.recordCount()); }

void TfZLGL::btnUpdateClick()
{
    // When the refresh reports success, the list is read again with the filters now in the boxes,
    // including the message for an empty result. Otherwise the rows on screen stay as they are.
    if (RefreshZLLog())
        btnQueryClick();
}

void TfZLGL::btnReceiptClick()
{
    if (DM->aqZL.isEmpty()) {
        ShowError(QStringLiteral("数据表中没有记录！"));
        return;
    }
    // The print function is installed from outside and may be absent, and calling an empty
    // std::function would throw.
    const auto& print = ZLGLHooks().printDirectConnectReceipt;
    if (!print) {
        ShowInfo(QStringLiteral("该功能尚未开放。"));
        return;
    }
    print();
    // Reads the log again after printing, which also drops the filtered list the user had before.
    FormActivate();
}

void TfZLGL::btnZYTZSClick()
{
    if (DM->aqZL.isEmpty()) {
        ShowError(QStringLiteral("没有记录!不能操作!"));
        return;
    }
    // Both fields are read from the selected row before the dialog opens, since the list is
    // reopened afterwards and the selection may then be another. The fill function returns the
    // class name of the dialog to open.
    openPrintDialog(FillTransferNotice(current("operid"), current("ywlx")));
}

void TfZLGL::btnTJBBClick() { openPrintDialog(FillStopReport(current("operid"), current("ywlx"))); }

void TfZLGL::btnYWQDClick()
{
    SaveBusinessFormPdf(BusinessListFormType(current("ywlx")), current("operid"), current("zhlx"));
}

// The form type is fixed here, while btnYWQDClick derives it from the ywlx of the row.
void TfZLGL::btnFCSHBClick() { SaveBusinessFormPdf(QStringLiteral("bzds8"), current("operid"), current("zhlx")); }

void TfZLGL::btnJSTZBClick() { SaveBaseAdjustmentTable(current("operid"), current("zhlx")); }

void TfZLGL::btnGZBGClick() { SaveSalaryChangePdf(current("operid")); }

void TfZLGL::chkTimeClick()
{
    dtpBegin->setEnabled(chkTime->isChecked());
    dtpEnd->setEnabled(chkTime->isChecked());
}

// Five frozen columns keep operid, date, result, business type and name in view while the rest
// scrolls sideways; 0 releases them.
void TfZLGL::chkFreezeClick() { DBGridEh1->setFrozenColumns(chkFreeze->isChecked() ? 5 : 0); }

void TfZLGL::queryEvent(zkw::db::Query&, zkw::db::QueryEvent event, int)
{
    using zkw::db::QueryEvent;
    // These are the events after which another row, or none, can be the selected one; the others
    // leave the buttons alone.
    if (event == QueryEvent::CurrentChanged || event == QueryEvent::Opened || event == QueryEvent::Closed)
        updateButtons();
}

// Gives the stored value of the selected row, so a coded field yields its code and not the text
// the grid displays. With a closed or empty list it gives an empty string, which lets
// updateButtons run at any time, even from the constructor.
QString TfZLGL::current(const char* field) const
{
    zkw::db::Query& q = DM->aqZL;
    return q.active() && !q.isEmpty() ? q.fieldByName(QString::fromLatin1(field)).asString() : QString();
}

void TfZLGL::updateButtons()
{
    // The documents on offer depend on the business code and the result of the selected row.
    // Query, export, update and receipt are not switched here; btnReceiptClick checks for an empty
    // list itself.
    const TZLDocuments d = ZLDocumentsFor(current("ywlx"), current("result"));
    btnZYTZS->setEnabled(d.transferNotice);
    btnTJBB->setEnabled(d.stopReport);
    btnYWQD->setEnabled(d.businessList);
    btnFCSHB->setEnabled(d.sealAudit);
    btnJSTZB->setEnabled(d.baseTable);
    btnGZBG->setEnabled(d.salaryChange);
}

void TfZLGL::openPrintDialog(const QString& className)
{
    // The form passes itself as owner of the dialog.
    OpenForm(className, this);
    FormActivate();
}

namespace {

// The fixture's database: a copy of the program's template with a few log rows, alive as long as the form.
class FixtureDatabase : public QObject {
public:
    explicit FixtureDatabase(QObject* parent) : QObject(parent)
    {
        // The rows are inserted into this copy, so the template stays unchanged.
        QFile::copy(SysInfo.AppPath + QStringLiteral("Zkw.mdb"), dir_.filePath(QStringLiteral("Zkw.mdb")));
        dm_ = std::make_unique<TDM>();
        DM = dm_.get();
        dm_->Conn.open(dir_.filePath(QStringLiteral("Zkw.mdb")), true);
        zkw::db::Query q(&dm_->Conn);
        // Loaded before the form exists, because FormActivate fills its combos and column texts
        // from these lists.
        LoadCodeListsFrom(q);
        // Same eight-digit form as the fixed dates below, so the first row counts as today's
        // whenever the fixture runs.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        // Each row has sixteen values in the order of the insert's column list. The month_pay
        // value is salary times proportion in percent, doubled: 5400 at 12 percent is 648, twice
        // that is 1296. For 8200.5 the product 1968.12 is stored as 1968.
        const QList<QVariantList> rows = {
            {"2026031500021", today, "F05", "887461003205", "张晓燕", "110101199007075678", "10", 5400, 12, 1296,
             "887470120205", "明湖东城建设有限公司", "1", "", "", ""},
            {"2026031400017", "20260314", "A0T", "887461004205", "赵强", "110101197512125555", "10", 7000, 12, 1680, "",
             "", "1", "", "", ""},
            {"2026031200009", "20260312", "A21", "887461002205", "李华", "11010119850203432X", "10", 8200.5, 12, 1968,
             "", "", "1", "3", "01", ""},
            {"2026031000004", "20260310", "A05", "887461009205", "王芳", "330102199203041122", "10", 6000, 12, 1440, "",
             "", "0", "", "", "资料不全"},
        };
        for (const QVariantList& r : rows)
            dm_->Conn.exec(QStringLiteral("insert into ZLOperSerial (operid, workdate, ywlx, pri_account, name, "
                                          "id_card_num, zhlx, salary, proportion, month_pay, out_unit_code, "
                                          "out_unit_name, result, TJDeadline, DXHTJReason, remark) "
                                          "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           zkw::db::Params(r));
    }
    // Clears the global pointer before the members go, so it never points to a destroyed module.
    ~FixtureDatabase() override { DM = nullptr; }

private:
    // Declared before dm_ and therefore destroyed after it: the database is released first, then
    // its folder is deleted.
    QTemporaryDir dir_;
    std::unique_ptr<TDM> dm_;
};

} // namespace

// formshots: the log with four businesses, the newest a transfer out of today.
ZKW_REGISTER_FORM(TfZLGL, 200, []() -> std::unique_ptr<QWidget> {
    // Must come before the form, whose constructor already registers itself with DM->aqZL.
    auto* database = new FixtureDatabase(nullptr);
    auto w = std::make_unique<TfZLGL>();
    database->setParent(w.get()); // freed after the form has let go of the list
    return w;
});
