/*
 * Collects the month, payer details and pay date of a remittance slip and routes its action
 * buttons by two independent radio pairs, account type and document type. Input goes from the
 * widgets through CheckData or CheckData1 into the globals RptInfo and HJ, and printing or opening
 * another form starts only after that check passes. NameBtn keeps the expected month, captions and
 * field locks in step with the radios. FormShow has to run before the buttons are used, as it
 * publishes fHJS, clears old payer details and sets the expected month.
 */
#include "TfHJS.h"

#include "ChangeListPrints.h"
#include "DataModule.h"
#include "Edits.h"
#include "EnterChain.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "BusinessRecords.h"
#include "Records.h"
#include "RemittanceBook.h"
#include "RemittancePrints.h"
#include "StringGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfHJS* fHJS = nullptr;

namespace {

// With digits set, the validator accepts digits only but also an empty field, so a missing year or
// month is left to CheckYearMonth.
QLineEdit* edit(const QString& name, int maxLength, QWidget* parent, bool digits = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
    return e;
}

QRadioButton* radio(const char* name, const QString& text, QWidget* parent)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// Gives each string its own label, so the text breaks exactly where the caller split it and does
// not reflow with the window.
QWidget* notice(const QStringList& lines, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const QString& line : lines) {
        auto* label = new QLabel(line, w);
        label->setStyleSheet(u"color: red"_s);
        l->addWidget(label);
    }
    return w;
}

} // namespace

// The radios get their group box as parent because Qt makes radio buttons exclusive per parent; on
// one shared parent, choosing a document type would uncheck the account type.
TfHJS::TfHJS(QWidget* owner) : zkw::ui::TForm(owner), changeGrid_(new TStringGrid(this))
{
    setObjectName(u"fHJS"_s);
    setWindowTitle(u"公积金汇缴书"_s);
    auto* types = new QGroupBox(this);
    rbJB = radio("rbJB", u"基本公积金"_s, types);
    rbBC = radio("rbBC", u"补充公积金"_s, types);
    auto* typeRow = new QHBoxLayout(types);
    typeRow->addWidget(rbJB);
    typeRow->addWidget(rbBC);
    auto* docs = new QGroupBox(this);
    rbHJ = radio("rbHJ", u"汇缴"_s, docs);
    rbBJ = radio("rbBJ", u"补缴"_s, docs);
    auto* docRow = new QHBoxLayout(docs);
    docRow->addWidget(rbHJ);
    docRow->addWidget(rbBJ);
    rbJB->setChecked(true);
    rbHJ->setChecked(true);

    edYear = edit(hjs::kYear, 4, this, true);
    edMonth = edit(hjs::kMonth, 2, this, true);
    edBank = edit(u"edBank"_s, 18, this);
    edAccount = edit(u"edAccount"_s, 30, this);
    edAccountName = edit(u"edAccountName"_s, 60, this);
    edCheque = edit(u"edCheque"_s, 20, this);
    dtpPayDate = new zkw::widgets::DateEdit(this);
    dtpPayDate->setObjectName(u"dtpPayDate"_s);
    auto* fields = new QGridLayout;
    AddGridField(fields, 0, 0, new QLabel(u"缴交期（年）"_s, this), edYear);
    AddGridField(fields, 0, 1, new QLabel(u"缴交期（月）"_s, this), edMonth);
    AddGridField(fields, 1, 0, new QLabel(u"付 款 行"_s, this), edBank);
    AddGridField(fields, 1, 1, new QLabel(u"付款账号"_s, this), edAccount);
    AddGridField(fields, 2, 0, new QLabel(u"付款单位名称"_s, this), edAccountName);
    AddGridField(fields, 2, 1, new QLabel(u"支票号码"_s, this), edCheque);
    AddGridField(fields, 3, 0, new QLabel(u"汇缴时间"_s, this), dtpPayDate);

    btnModify = MakeButton(u"btnModify"_s, u"修改汇缴书"_s, this);
    btnHJS = MakeButton(u"btnHJS"_s, u"汇缴书"_s, this);
    btnBG = MakeButton(u"btnBG"_s, u"变更清册"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);

    auto* layout = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    radios->addWidget(types);
    radios->addWidget(docs);
    layout->addLayout(radios);
    layout->addLayout(fields);
    layout->addWidget(notice({u"为了汇缴书及对应的变更清册的完整，请在本系统中完成所有当月"_s,
                              u"变更业务。如部分变更业务直接到公积金柜面办理而未在本系统中"_s,
                              u"进行过操作的话，请通过“修改汇缴书”按钮修改变更人数、变更"_s,
                              u"金额、本月汇缴人数和本月汇缴金额。"_s},
                             this));
    layout->addWidget(notice({u"如单位缴存方式为柜面提交支票，请勿在提交支票当天，点击此页"_s,
                              u"面中的“修改汇缴书”和“打印汇缴书”按钮，否则将造成单位账"_s,
                              u"户核定，影响单位缴存。"_s},
                             this));
    layout->addLayout(MakeButtonRow({btnModify, btnHJS, btnBG, btnExit}));

    // clicked fires for the user's clicks but not for setChecked, so code that switches a radio
    // itself has to call NameBtn afterwards.
    for (QRadioButton* r : {rbJB, rbBC, rbHJ, rbBJ})
        on(r, &QRadioButton::clicked, this, &TfHJS::NameBtn);
    on(btnModify, &QPushButton::clicked, this, &TfHJS::btnModifyClick);
    on(btnHJS, &QPushButton::clicked, this, &TfHJS::btnHJSClick);
    on(btnBG, &QPushButton::clicked, this, &TfHJS::btnBGClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget* w : std::initializer_list<QWidget*>{edYear, edMonth, edBank, edAccount, edAccountName, edCheque,
                                                      dtpPayDate})
        w->installEventFilter(this);
}

TfHJS::~TfHJS()
{
    // A later form may have put itself into fHJS, so the pointer is cleared only while it still
    // names this one.
    if (fHJS == this)
        fHJS = nullptr;
    // changeGrid_ is a child of this form and dies with it, so the report data must not keep
    // pointing to it.
    if (RptInfo.RptGrid == changeGrid_)
        RptInfo.RptGrid = nullptr;
}

// Drops the payer details an earlier form left in HJ. IsJBZkw is set here only provisionally,
// since NameBtn takes it from the radios right after.
void TfHJS::FormShow()
{
    fHJS = this;
    dtpPayDate->setDate(QDate::currentDate());
    HJ.isHJ = true;
    HJ.Date.clear();
    HJ.Bank.clear();
    HJ.Account.clear();
    HJ.aNumber.clear();
    RptInfo.IsJBZkw = true;
    NameBtn();
    edYear->setFocus();
}

// Runs on show and after a radio click, and overwrites a typed year and month with the expected
// ones. An expected_ of "202405" is split into "2024" and "05". In supplementary mode both fields
// are locked, so the checks then see the expected month.
void TfHJS::NameBtn()
{
    RptInfo.IsJBZkw = rbJB->isChecked();
    expected_ = ExpectedRemittanceMonth(rbJB->isChecked() ? u"10"_s : u"20"_s, QDate::currentDate());
    edYear->setText(expected_.left(4));
    edMonth->setText(expected_.mid(4, 2));
    edYear->setEnabled(rbHJ->isChecked());
    edMonth->setEnabled(rbHJ->isChecked());
    btnHJS->setText(u"汇缴书"_s);
    btnBG->setText(rbHJ->isChecked() ? u"变更清册"_s : u"补缴清册"_s);
}

// Returns false in every case, so that a check can report, move the focus to the field at fault
// and fail in one statement.
bool TfHJS::refuse(const QString& message, const QString& field)
{
    ShowError(message);
    FocusNamed(this, field);
    return false;
}

// The lenient check: a well-formed year and month is enough, even when it is not the expected
// month. RptInfo.Date changes only on success.
bool TfHJS::CheckData()
{
    if (const auto r = CheckYearMonth(edYear->text(), edMonth->text()))
        return refuse(r->message, r->field);
    RptInfo.Date = RemittanceMonthOf(edYear->text(), edMonth->text());
    return true;
}

// The strict check for the slip itself, which also demands the expected month. HJ is filled after
// both tests, so a refused entry leaves the former payer details in place.
bool TfHJS::CheckData1()
{
    if (const auto r = CheckYearMonth(edYear->text(), edMonth->text()))
        return refuse(r->message, r->field);
    if (const auto r = CheckExpectedMonth(edYear->text(), edMonth->text(), expected_))
        return refuse(r->message, r->field);
    HJ.isHJ = rbHJ->isChecked();
    RptInfo.Date = RemittanceMonthOf(edYear->text(), edMonth->text());
    HJ.Account = edAccount->text().trimmed();
    HJ.Bank = edBank->text().trimmed();
    HJ.aNumber = edCheque->text().trimmed();
    HJ.AccountName = edAccountName->text().trimmed();
    HJ.Date = dtpPayDate->date().toString(u"yyyy-MM-dd"_s);
    return true;
}

bool TfHJS::GetRpt1() { return CheckRemittanceData(); }

// Fills changeGrid_, which belongs to this form, so the result must not be used once the form is
// gone.
bool TfHJS::GetSendToJHBGRpt() { return BuildRemittanceChangeList(rbJB->isChecked(), dtpPayDate->date(), changeGrid_); }

void TfHJS::btnModifyClick()
{
    // The raw year and month are stored before the check, so they change even when the entry is
    // refused; RptInfo.Date does not.
    RptInfo.hjyear = edYear->text().trimmed();
    RptInfo.hjmonth = edMonth->text().trimmed();
    if (!CheckData())
        return;
    OpenForm(u"TFmodihjs"_s, this);
}

void TfHJS::btnHJSClick()
{
    RptInfo.hjyear = edYear->text().trimmed();
    RptInfo.hjmonth = edMonth->text().trimmed();
    if (!CheckData1())
        return;
    PrintRemittanceSlip(false, dtpPayDate->date());
}

// The remittance branch builds the change list and prints it in the layout of the account type;
// the supplementary branch prints nothing here and opens the staff picker instead.
void TfHJS::btnBGClick()
{
    if (rbHJ->isChecked()) {
        // The order matters: a bad month stops the evaluation before the list is built, and a
        // failed build stops the printing.
        if (!CheckData() || !GetSendToJHBGRpt())
            return;
        if (rbJB->isChecked())
            PrintRemittanceChangeList(dtpPayDate->date());
        else
            PrintSupplementaryRemittanceChangeList(dtpPayDate->date());
        return;
    }
    if (!CheckData())
        return;
    // The picker is set up through the shared DBFormInfo, so these fields have to be written
    // before OpenForm. They may still hold another form's choices, hence the explicit false
    // values.
    DBFormInfo.FormCaption = u"补缴清册"_s;
    DBFormInfo.Multi = false;
    DBFormInfo.IsEdit = false;
    DBFormInfo.IsRead = false;
    DBFormInfo.isZL = false;
    DBFormInfo.Data = DM ? &DM->aqTemp : nullptr;
    OpenForm(u"TfTJCX"_s, this);
}

// Maps each field to the one that gets the focus next. The chain leads from edAccount straight to
// edCheque and passes over edAccountName, which itself also leads to edCheque; it ends on btnHJS.
// Other events go on to the base class.
bool TfHJS::eventFilter(QObject* watched, QEvent* event)
{
    static const QList<QPair<QString, QString>> next = {
        {hjs::kYear, hjs::kMonth},           {hjs::kMonth, u"edBank"_s},       {u"edBank"_s, u"edAccount"_s},
        {u"edAccount"_s, u"edCheque"_s},     {u"edAccountName"_s, u"edCheque"_s}, {u"edCheque"_s, u"dtpPayDate"_s},
        {u"dtpPayDate"_s, u"btnHJS"_s},
    };
    if (EnterMovesOn(this, watched, event, next))
        return true;
    return zkw::ui::TForm::eventFilter(watched, event);
}

ZKW_REGISTER_FORM(TfHJS, 703, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    return std::make_unique<TfHJS>();
});
// A second view of the same form, in supplementary mode. NameBtn is called by hand because
// setChecked does not trigger it.
ZKW_REGISTER_FORM_VIEW(TfHJS_bj, 704, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    auto f = std::make_unique<TfHJS>();
    f->rbBJ->setChecked(true);
    f->NameBtn();
    return f;
});
