/*
 * Three windows around changing the unit's contribution ratio: the request, its outcome and the
 * log of attempts. The request submits the chosen account type and ratio, and when an answer came
 * back it opens the outcome window, which takes its text from the global BLTZ record. The log
 * window shows its list through the shared query DM->aqTemp, so it attaches the grid on showing
 * and detaches it before the query is closed or the grid goes away.
 */
#include "BltzForms.h"

#include "AuditForm.h"
#include "Bltz.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Messages.h"
#include "RatioCombo.h"
#include "Records.h"
#include "YJCECal.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace zkw::widgets;

namespace {

// One label is made per entry, the empty last one included, and they are named lblNote1 to
// lblNote7 by position.
const char* const kNotes[] = {
    "在同一住房公积金年度内单位因需要可以变更缴存比例（包括基本公积金和补充公积金）。",
    "同一公积金年度内该业务",
    "仅可操作一次，",
    "单位缴存比例变更后，系统将自动调整单位名下",
    "职工的月缴存额，",
    "该操作完成后不可修改，请谨慎办理。",
    "",
};

} // namespace

// ---- the request ----

TfBLTZ::TfBLTZ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fBLTZ"));
    setWindowTitle(QStringLiteral("缴存比例变更"));
    auto* layout = new QVBoxLayout(this);
    int i = 1;
    for (const char* n : kNotes) {
        QLabel* l = MakeLabel(QStringLiteral("lblNote%1").arg(i++), QString::fromUtf8(n), this);
        l->setWordWrap(true);
        notes << l;
        layout->addWidget(l);
    }
    notes.first()->setStyleSheet(QStringLiteral("color: red;"));
    cbbZHLX = new QComboBox(this);
    cbbZHLX->setObjectName(QStringLiteral("cbbZHLX"));
    // The list shows the text while the trimmed code travels as item data, which btnSubmitClick
    // hands on. Items without a code are left out.
    for (const QString& item : CodeList103)
        if (!CodeOf(item).trimmed().isEmpty())
            cbbZHLX->addItem(TextOf(item), CodeOf(item).trimmed());
    cbbBL = new QComboBox(this);
    cbbBL->setObjectName(QStringLiteral("cbbBL"));
    auto* fields = new QFormLayout;
    fields->addRow(MakeLabel(QStringLiteral("lblZHLX"), QStringLiteral("账户类型"), this), cbbZHLX);
    fields->addRow(MakeLabel(QStringLiteral("lblBL"), QStringLiteral("单位缴存比例"), this), cbbBL);
    layout->addLayout(fields);
    btnSubmit = MakeButton(QStringLiteral("btnSubmit"), QStringLiteral("提交"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    // In a dialog, push buttons are auto-default, so Enter in a field could press one; here that
    // would start a submission.
    for (QPushButton* b : {btnSubmit, btnExit})
        b->setAutoDefault(false);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));
    resize(460, 320);
    if (cbbZHLX->count() > 0)
        cbbZHLX->setCurrentIndex(0);
    connect(cbbZHLX, &QComboBox::currentIndexChanged, this, [this] { zkw::ui::guarded([this] { AccountTypeChanged(); }); });
    on(btnSubmit, &QPushButton::clicked, this, &TfBLTZ::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The signal was connected after the items were added and the first one selected, so that
    // selection called nothing. This call fills the ratio list for it.
    zkw::ui::guarded([this] { AccountTypeChanged(); });
}

// Meant to be asked before the form is shown; one row in tb06_unit_basic is enough.
bool TfBLTZ::initInfo()
{
    if (DM->Conn.scalar(QStringLiteral("select count(*) from tb06_unit_basic")).toInt() > 0)
        return true;
    ShowInfo(QStringLiteral("请先下载单位信息!"));
    return false;
}

void TfBLTZ::AccountTypeChanged()
{
    // The month passed is June of the application year: "2024" gives "202406".
    YJCECal.IniYJCECal(SysInfo.strAppYear + QStringLiteral("06"));
    // Goes by position, not by code: index 0, or -1 for an empty list, takes JSTZ_JB and later
    // items take JSTZ_BC. The order of CodeList103 therefore matters here.
    FillRatioCombo(cbbZHLX->currentIndex() <= 0 ? QStringLiteral("JSTZ_JB") : QStringLiteral("JSTZ_BC"), cbbBL);
}

void TfBLTZ::btnSubmitClick()
{
    // Lives until the handler returns, so it spans the question, the submission and the outcome
    // window.
    ButtonsLocked locked({btnSubmit});
    // The prompt is an ordinary item of the list, so "nothing chosen" is recognised by its text.
    if (cbbBL->currentText().trimmed() == QStringLiteral("请选择")) {
        ShowError(QStringLiteral("请选择单位缴存比例！"));
        cbbBL->setFocus();
        return;
    }
    if (AskInfoOkCancel(QStringLiteral("是否确认提交？")) != IDOK)
        return;
    // A run that ended without an answer has no outcome to show, so the request window simply
    // stays open.
    if (SubmitBltz(cbbZHLX->currentData().toString(), cbbBL->currentText()) != BltzRun::Answered)
        return;
    // Reads BLTZ while being constructed, so it must not be created before SubmitBltz has
    // returned.
    TfBLTZ_Msg outcome(this);
    outcome.ShowModal();
}

// ---- the outcome ----

TfBLTZ_Msg::TfBLTZ_Msg(QWidget* owner) : TBusinessResultForm(owner, BltzAuditForm(false), BLTZ.operid)
{
    setObjectName(QStringLiteral("fBLTZ_Msg"));
    setWindowTitle(QStringLiteral("缴存比例调整"));
    // The + binds tighter than the ?:, so retMsg is joined to the failure text alone.
    setOutcome(BLTZ.bSucceed, BLTZ.bSucceed ? QStringLiteral("缴存比例变更办理成功。")
                                            : QStringLiteral("缴存比例变更办理失败。\r失败原因：") + BLTZ.retMsg);
}

// ---- the log list ----

TfBLTZGL::TfBLTZGL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fBLTZGL"));
    setWindowTitle(QStringLiteral("缴存比例变更查询"));
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // Column positions are used as numbers further down: 5 (retcode_cn) is coloured and 7
    // (retcode) is hidden but still read. Inserting or moving a column means changing those
    // numbers too.
    DBGridEh1->setColumns({
        {.field = "operid", .title = "网上业务流水号", .width = 150, .footer = {FooterKind::Text, QStringLiteral("总记录数：")}},
        {.field = "workdatetime", .title = "操作时间", .width = 150, .footer = {FooterKind::Count}},
        {.field = "unit_code", .title = "单位账户", .width = 110},
        {.field = "acct_type_cn", .title = "账户类型", .width = 90},
        {.field = "BL", .title = "单位缴存比例", .width = 90},
        {.field = "retcode_cn", .title = "操作结果", .width = 80},
        {.field = "retmsg", .title = "备注", .width = 220},
        {.field = "retcode", .title = "retcode"},
    });
    DBGridEh1->setColumnVisible(7, false);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSortable(true);
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    // The colour of the result text depends on the raw code in hidden column 7, not on the wording
    // shown. A code other than "1" or "0", such as the empty one, keeps the default colour.
    DBGridEh1->setCellColors([this](int row, int column) {
        CellColors c;
        if (column != 5)
            return c;
        const QString code = DBGridEh1->cellValue(row, 7).toString().trimmed();
        // The number beside the colour packs blue highest: 90 * 65536 + 170 * 256 + 66 = 5941826.
        if (code == QLatin1String("1"))
            c.text = QColor(66, 170, 90); // 5941826
        else if (code == QLatin1String("0"))
            c.text = QColor(Qt::red);
        return c;
    });
    btnReceipt = MakeButton(QStringLiteral("btnReceipt"), QStringLiteral("回执单"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    btnReceipt->setEnabled(false);
    for (QPushButton* b : {btnReceipt, btnExit})
        b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(MakeButtonRow({btnReceipt, btnExit}));
    resize(900, 460);
    DBGridEh1->view()->installEventFilter(this);
    // Both are needed: an item view gets its mouse events through the viewport, but key events
    // arrive at the view itself.
    DBGridEh1->view()->viewport()->installEventFilter(this);
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] { SortByMarkedColumns(*DBGridEh1, DM->aqTemp, BltzLogSql()); });
    });
    on(btnReceipt, &QPushButton::clicked, this, &TfBLTZGL::btnReceiptClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The query belongs to DM and outlives this window, so it must not stay tied to a grid being
// destroyed. This covers a form that is deleted without passing through done().
TfBLTZGL::~TfBLTZGL() { DBGridEh1->setQuery(nullptr); }

void TfBLTZGL::FormShow()
{
    zkw::ui::BusyScope busy;
    // The query is opened before the grid is attached. The receipt button starts disabled and is
    // judged anew once the user clicks or presses a key in the list.
    DM->aqTemp.open(BltzLogSql());
    DBGridEh1->setQuery(&DM->aqTemp);
    btnReceipt->setEnabled(false);
}

// The :: reaches the free function, which the member of the same name would otherwise hide.
void TfBLTZGL::EnableButton1() { btnReceipt->setEnabled(::EnableButton1(DM->aqTemp)); }

void TfBLTZGL::btnReceiptClick()
{
    // Cleared first, so that a closed or empty query leaves no operation id from an earlier
    // download behind.
    FtpParams = {};
    if (DM->aqTemp.active() && !DM->aqTemp.isEmpty())
        FtpParams.operid = DM->aqTemp.fieldByName(QStringLiteral("operid")).asString().trimmed();
    DownloadAuditForm(BltzAuditForm(true), DM->aqTemp);
}

bool TfBLTZGL::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to the release because the press has moved the current row by then, so the button is
    // judged by the new row. The event is still passed on, so the grid handles it as usual.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        zkw::ui::guarded([this] { EnableButton1(); });
    return zkw::ui::TForm::eventFilter(watched, event);
}

void TfBLTZGL::done(int result)
{
    // The grid lets go before the query closes. aqTemp is shared with other code, so it is not
    // left open on the log.
    DBGridEh1->setQuery(nullptr);
    DM->aqTemp.close();
    zkw::ui::TForm::done(result);
}

// ---- registrations ----

ZKW_REGISTER_FORM(TfBLTZ, 482, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfBLTZ>(); });
// The record is filled before the form is made, since the constructor reads it.
ZKW_REGISTER_FORM(TfBLTZ_Msg, 483, []() -> std::unique_ptr<QWidget> {
    BLTZ = {};
    BLTZ.bSucceed = true;
    BLTZ.operid = QStringLiteral("BL20240701001");
    return std::make_unique<TfBLTZ_Msg>();
});
ZKW_REGISTER_FORM_VIEW(TfBLTZ_Msg_refused, 484, []() -> std::unique_ptr<QWidget> {
    BLTZ = {};
    BLTZ.retMsg = QStringLiteral("本年度已变更过缴存比例");
    return std::make_unique<TfBLTZ_Msg>();
});
ZKW_REGISTER_FORM(TfBLTZGL, 485, []() -> std::unique_ptr<QWidget> {
    if (DM) {
        DM->Conn.exec(QStringLiteral("delete from ZLOperSerial_BLTZ"));
        // The three rows cover the three looks of the result column: code "1" in green, "0" in red
        // and an empty code in the default colour.
        DM->Conn.exec(QStringLiteral(
            "insert into ZLOperSerial_BLTZ (OPERID, workdatetime, unit_code, acct_type, BL, RETCODE, retmsg) values "
            "('BL20240701001', '2024-07-01 10:00:00', '887460931205', '10', '10', '1', '办理成功'), "
            "('BL20240702001', '2024-07-02 10:00:00', '209887460932', '20', '3', '0', '本年度已变更过缴存比例'), "
            "('', '2024-07-03 10:00:00', '887460931205', '10', '8', '', '')"));
    }
    auto f = std::make_unique<TfBLTZGL>();
    if (DM)
        f->FormShow();
    return f;
});
