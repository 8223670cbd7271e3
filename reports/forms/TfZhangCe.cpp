/*
 * Prints or exports to Excel either a ledger page over a range of months or a yearly statement.
 * The radio buttons set ZHLX, TypeTag and the shared LedgerPaper through their toggled signals,
 * and both action buttons end in request, told apart by its printer flag. request checks the
 * input, downloads data that is not fresh, then produces the output. State is "on" from the start
 * of a download until request returns, and a second request is turned away meanwhile.
 */
#include "TfZhangCe.h"

#include "Clock.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "LedgerBook.h"
#include "LedgerPrints.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "ReportFormsFixture.h"
#include "Statements.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* digitEdit(const QString& name, int length, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(length);
    // The pattern also matches an empty text, so the validator only keeps other characters out;
    // whether a month or year is complete is left to the checks in request.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    return e;
}

QRadioButton* radio(const QString& name, const QString& text, QWidget* parent)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

TfZhangCe::TfZhangCe(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZhangCe"_s);
    setWindowTitle(u"帐册打印"_s);
    // LedgerPaper lives outside the form, so it is set back to match rbA4, the default below.
    // Checking rbA4 would not do it, as the signals are connected later.
    LedgerPaper = u"2"_s;
    // Qt makes radio buttons exclusive within one parent. Fund, sheet type and paper each get
    // their own parent widget so that a choice in one group does not clear another.
    auto* fund = new QWidget(this);
    rbJB = radio(u"rbJB"_s, u"基本公积金"_s, fund);
    rbBC = radio(u"rbBC"_s, u"补充公积金"_s, fund);
    rbJB->setChecked(true);
    auto* fundRow = new QHBoxLayout(fund);
    fundRow->addWidget(rbJB);
    fundRow->addWidget(rbBC);
    fundRow->addStretch();

    auto* options = new QGroupBox(u"打印选项"_s, this);
    options->setObjectName(u"GroupBox1"_s);
    rbZY = radio(u"rbZY"_s, u"单位公积金帐页"_s, options);
    rbHZ = radio(u"rbHZ"_s, u"单位汇补缴汇总单"_s, options);
    rbJCD = radio(u"rbJCD"_s, u"职工住房公积金结存单"_s, options);
    rbZY->setChecked(true);
    rbHZ->hide();
    edtStart = digitEdit(u"edtStart"_s, 6, options);
    edtEnd = digitEdit(u"edtEnd"_s, 6, options);
    edtYear = digitEdit(u"edtYear"_s, 4, options);
    auto* grid = new QGridLayout(options);
    grid->addWidget(rbZY, 0, 0);
    grid->addWidget(MakeLabel(u"Label1"_s, u"起始年月："_s, options), 0, 1);
    grid->addWidget(edtStart, 0, 2);
    grid->addWidget(MakeLabel(u"Label2"_s, u"截止年月："_s, options), 0, 3);
    grid->addWidget(edtEnd, 0, 4);
    grid->addWidget(rbHZ, 1, 0);
    grid->addWidget(rbJCD, 2, 0);
    grid->addWidget(MakeLabel(u"Label3"_s, u"年度："_s, options), 2, 1);
    grid->addWidget(edtYear, 2, 2);

    auto* paper = new QGroupBox(u"请选择打印的纸张："_s, this);
    paper->setObjectName(u"GroupBox2"_s);
    rbA3 = radio(u"rbA3"_s, u"A3"_s, paper);
    rbA4 = radio(u"rbA4"_s, u"A4"_s, paper);
    rbA4->setChecked(true);
    auto* paperRow = new QHBoxLayout(paper);
    paperRow->addWidget(rbA3);
    paperRow->addWidget(rbA4);
    paperRow->addStretch();

    BitBtn1 = MakeButton(u"BitBtn1"_s, u"打印预览"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"导出EXCEL"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"取消"_s, this);
    BitBtn1->setDefault(true);
    lblStatus = MakeLabel(u"lblStatus"_s, {}, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fund);
    layout->addWidget(options);
    layout->addWidget(paper);
    layout->addWidget(lblStatus);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn3, BitBtn2}));
    resize(460, 300);

    // One connection serves both funds: checking rbBC unchecks rbJB, which arrives here as false
    // and gives "20". The default checks were made earlier and do not pass through these handlers,
    // so ZHLX and TypeTag must start out matching rbJB and rbZY.
    connect(rbJB, &QRadioButton::toggled, this, [this](bool on) { ZHLX = on ? u"10"_s : u"20"_s; });
    // A change of choice fires toggled for the button switched off as well; without the test that
    // one could overwrite the new tag.
    connect(rbZY, &QRadioButton::toggled, this, [this](bool on) { if (on) TypeTag = 0; });
    connect(rbHZ, &QRadioButton::toggled, this, [this](bool on) { if (on) TypeTag = 1; });
    connect(rbJCD, &QRadioButton::toggled, this, [this](bool on) { if (on) TypeTag = 2; });
    connect(rbA3, &QRadioButton::toggled, this, [](bool on) { LedgerPaper = on ? u"1"_s : u"2"_s; });
    on(BitBtn1, &QPushButton::clicked, this, &TfZhangCe::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { request(false); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfZhangCe::BitBtn1Click()
{
    request(true);
}

void TfZhangCe::setStatus(const QString& text)
{
    lblStatus->setText(text);
    // Lets the label repaint during a long download. It also lets clicks through, which is why
    // request tests State.
    QApplication::processEvents();
}

void TfZhangCe::request(bool printer)
{
    // This test comes before Off is created, so a request turned away here does not reset the
    // State of the one still running, nor its OperType.
    if (State == u"on")
        return;
    OperType = printer ? u"printer"_s : u"excel"_s;
    // Every way out of a request leaves it free for the next.
    struct Off {
        QString& state;
        ~Off() { state = u"off"_s; }
    } off{State};
    const auto status = [this](const QString& t) { setStatus(t); };
    if (TypeTag == 1) {
        ShowInfo(u"暂时无此功能！"_s);
        return;
    }
    if (TypeTag == 0) {
        const LedgerCheck check = CheckLedgerMonths(edtStart->text(), edtEnd->text(), Today());
        if (!check.message.isEmpty()) {
            ShowError(check.message);
            (check.focus == u"end" ? edtEnd : edtStart)->setFocus();
            return;
        }
        const QString start = edtStart->text().trimmed(), end = edtEnd->text().trimmed();
        // The start year alone decides: a start of 202303 tests 2023, and a stale result downloads
        // 2023 up to the current year, whatever the end month is.
        if (!DayFlowIsFresh(start.left(4), Now())) {
            setStatus(u"正在生成您需要的数据，请稍候..."_s);
            State = u"on"_s;
            zkw::ui::BusyScope busy;
            // A failed download returns before the status is cleared, so the last text set stays
            // visible.
            if (!DownloadLedgerYears(start.left(4).toInt(), Today().year(), status))
                return;
            setStatus({});
        }
        if (printer)
            PrintUnitLedgerPage(ZHLX, start, end);
        else
            ExportLedgerToExcel(ZHLX, start, end);
        return;
    }
    const QString refused = CheckLedgerYear(edtYear->text(), Today());
    if (!refused.isEmpty()) {
        // The opening of the message picks the box: texts beginning with these two characters are
        // shown as information, all others as errors. Rewording them in CheckLedgerYear changes
        // the box too.
        if (refused.startsWith(u"所填"))
            ShowInfo(refused);
        else
            ShowError(refused);
        edtYear->setFocus();
        return;
    }
    const QString year = edtYear->text().trimmed();
    if (!StatementIsFresh(year, Now())) {
        setStatus(u"正在生成您需要的数据，请稍候..."_s);
        State = u"on"_s;
        // CheckJY goes first, and if it fails the statement is not fetched. Either failure ends
        // the request with nothing printed or exported.
        if (!CheckJY() || !FetchYearStatement(year, status))
            return;
        setStatus({});
    }
    if (printer)
        PrintBookkeepingStatement(ZHLX, year);
    else
        ExportStatementToExcel(ZHLX, year);
}

ZKW_REGISTER_FORM(TfZhangCe, 709, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfZhangCe>();
});
