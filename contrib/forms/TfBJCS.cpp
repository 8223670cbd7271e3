/*
 * Takes down one person's back payment, over one or two spans of months, and writes it out on
 * saving. FormActivate fills the fields from the shared record BJ. From then on entry() gathers
 * the widgets into a plain SupplementaryEntry, and free functions do the sums and checks on that
 * copy. RecalcSubtotals puts the results back into the read-only fields, and showTotal follows
 * from them. Saving checks for overlapping periods, checks the input, recalculates, writes the
 * entry and closes, in that order.
 */
#include "TfBJCS.h"

#include "Edits.h"
#include "EnterChain.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "BusinessRecords.h"
#include "Records.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

constexpr qint64 kMoneyMax = 9999900; // 99999 yuan

MonthEdit* monthEdit(const QString& name, QWidget* parent)
{
    auto* e = new MonthEdit(parent);
    e->setObjectName(name);
    return e;
}

// Values are whole hundredths of a yuan, so 30000 means 300.00.
CurrencyEdit* moneyEdit(const QString& name, bool readOnly, QWidget* parent, bool capped = true)
{
    auto* e = new CurrencyEdit(parent);
    e->setObjectName(name);
    if (capped) // the total keeps the field's own limit: it must show the whole sum
        e->setMaximum(kMoneyMax);
    e->setReadOnly(readOnly);
    return e;
}

// Length and pattern limit the characters typed, not the size of the ratio, and a blank passes.
// With three characters, "1.5" fits where the pattern allows a point, while "12.5" does not.
QLineEdit* ratioEdit(const QString& name, const QString& pattern, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(3);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

QLineEdit* shownField(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// Builds the box for one period and hands the new widgets back through the reference parameters,
// so the members are set by the call. The number becomes part of the object names: period 2 gives
// "dtpFrom2" and "edRatio2". FocusNamed and the Enter table find widgets by name, so these have to
// stay in step with the bjcs constants.
QGroupBox* periodBox(const QString& name, const QString& title, QWidget* parent, MonthEdit*& from, MonthEdit*& to,
                     QLineEdit*& ratio, CurrencyEdit*& monthly, CurrencyEdit*& subtotal, int period)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    const QString n = QString::number(period);
    from = monthEdit(u"dtpFrom"_s + n, box);
    to = monthEdit(u"dtpTo"_s + n, box);
    // Period 1's ratio takes digits only, period 2's digits and ".", as the system has it.
    ratio = ratioEdit(u"edRatio"_s + n, period == 1 ? u"\\d{0,3}"_s : u"[0-9.]{0,3}"_s, box);
    monthly = moneyEdit(u"edMonthly"_s + n, false, box);
    subtotal = moneyEdit(u"edSubtotal"_s + n, true, box);
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(u"补缴时间：从"_s, box), 0, 0);
    g->addWidget(from, 0, 1);
    g->addWidget(new QLabel(u"到"_s, box), 0, 2);
    g->addWidget(to, 0, 3);
    g->addWidget(new QLabel(u"缴存比例："_s, box), 1, 0);
    auto* r = new QHBoxLayout;
    r->addWidget(ratio);
    r->addWidget(new QLabel(u"%"_s, box));
    g->addLayout(r, 1, 1);
    g->addWidget(new QLabel(u"月补缴金额："_s, box), 1, 2);
    g->addWidget(monthly, 1, 3);
    g->addWidget(new QLabel(u"补缴金额小计："_s, box), 2, 2);
    g->addWidget(subtotal, 2, 3);
    return box;
}

} // namespace

TfBJCS::TfBJCS(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fBJCS"_s);
    setWindowTitle(u"补缴清册生成"_s);

    gbStaff = new QGroupBox(u"职工信息"_s, this);
    gbStaff->setObjectName(u"gbStaff"_s);
    edName = shownField(u"edName"_s, gbStaff);
    edAccount = shownField(u"edAccount"_s, gbStaff);
    edCurrency = shownField(u"edCurrency"_s, gbStaff);
    edIdCard = shownField(u"edIdCard"_s, gbStaff);
    auto* staff = new QGridLayout(gbStaff);
    AddGridField(staff, 0, 0, new QLabel(u"姓    名"_s, gbStaff), edName);
    AddGridField(staff, 0, 1, new QLabel(u"公积金账号"_s, gbStaff), edAccount);
    AddGridField(staff, 1, 0, new QLabel(u"月缴存额"_s, gbStaff), edCurrency);
    AddGridField(staff, 1, 1, new QLabel(u"身份证号码"_s, gbStaff), edIdCard);

    gbDetail = new QGroupBox(u"补缴明细："_s, this);
    gbDetail->setObjectName(u"gbDetail"_s);
    cbReason = new QComboBox(gbDetail);
    cbReason->setObjectName(bjcs::kReason);
    cbReason->setEditable(false);
    cbTwoPeriods = new QCheckBox(u"补缴年月按公积金年度分别填写"_s, gbDetail);
    cbTwoPeriods->setObjectName(u"cbTwoPeriods"_s);
    gbPeriod1 = periodBox(u"gbPeriod1"_s, u"补缴明细 1："_s, gbDetail, dtpFrom1, dtpTo1, edRatio1, edMonthly1,
                          edSubtotal1, 1);
    gbPeriod2 = periodBox(u"gbPeriod2"_s, u"补缴明细 2："_s, gbDetail, dtpFrom2, dtpTo2, edRatio2, edMonthly2,
                          edSubtotal2, 2);
    edTotal = moneyEdit(u"edTotal"_s, true, gbDetail, false);
    auto* detail = new QGridLayout(gbDetail);
    detail->addWidget(new QLabel(u"补缴原因："_s, gbDetail), 0, 0);
    detail->addWidget(cbReason, 0, 1);
    detail->addWidget(cbTwoPeriods, 0, 2);
    detail->addWidget(gbPeriod1, 1, 0, 1, 3);
    detail->addWidget(gbPeriod2, 2, 0, 1, 3);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(u"补缴金额合计："_s, gbDetail));
    total->addWidget(edTotal);
    detail->addLayout(total, 3, 0, 1, 3);

    auto* note = new QLabel(u"请单位正确填写职工的月补缴金额，不要超过当年度月缴存额的上下限。历年（补充）住房公积金缴存基数、"
                            u"比例、上下限一览表详见"_s,
                            this);
    note->setObjectName(u"lblNote"_s);
    note->setWordWrap(true);
    lblLink = MakeLinkLabel(u"lblLink"_s, u"历年上下限查询"_s, this);

    btnSave = MakeButton(u"btnSave"_s, u"保存"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbStaff);
    layout->addWidget(gbDetail);
    layout->addWidget(note);
    layout->addWidget(lblLink);
    layout->addLayout(MakeButtonRow({btnSave, btnExit}));

    on(btnSave, &QPushButton::clicked, this, &TfBJCS::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal is not sent by setChecked, so code that sets the box also calls
    // EnablePeriod2.
    on(cbTwoPeriods, &QCheckBox::clicked, this, &TfBJCS::EnablePeriod2);
    connect(lblLink, &QLabel::linkActivated, this, [] { zkw::ui::guarded(OpenYearlyLimitsPage); });
    // A changed month recalculates at once. The filter is there for Enter and for the date check
    // when the focus leaves.
    for (MonthEdit* m : {dtpFrom1, dtpTo1, dtpFrom2, dtpTo2}) {
        on(m, &QDateEdit::dateChanged, this, &TfBJCS::RecalcSubtotals);
        m->installEventFilter(this);
    }
    // Recalculates once the amount has been entered and not on each keystroke, when the number is
    // still incomplete.
    for (CurrencyEdit* m : {edMonthly1, edMonthly2})
        on(m, &QLineEdit::editingFinished, this, &TfBJCS::RecalcSubtotals);
    for (QWidget* w : {static_cast<QWidget*>(cbReason), static_cast<QWidget*>(edRatio1),
                       static_cast<QWidget*>(edMonthly1), static_cast<QWidget*>(edRatio2),
                       static_cast<QWidget*>(edMonthly2)})
        w->installEventFilter(this);
    // Period 2 starts switched off, in line with the unticked box.
    EnablePeriod2();
}

// Runs on each showing. The amounts are set to zero here, so the last person's sums do not carry
// over.
void TfBJCS::FormActivate()
{
    edName->setText(BJ.Name);
    edAccount->setText(BJ.Account);
    edCurrency->setText(BJ.Currency);
    edIdCard->clear();
    for (CurrencyEdit* m : {edMonthly1, edSubtotal1, edMonthly2, edSubtotal2, edTotal})
        m->setValue(0);
    // One start month, chosen by BJ.ZHLX, goes into the four pickers as a common starting point.
    const QString start = SupplementaryStartMonth(BJ.ZHLX);
    for (MonthEdit* m : {dtpFrom1, dtpTo1, dtpFrom2, dtpTo2})
        m->setMonth(start);
    cbReason->clear();
    cbReason->addItems(SupplementaryReasons());
    // An empty reason list gives index -1, which entry() passes on as the reason.
    cbReason->setCurrentIndex(cbReason->count() > 0 ? 0 : -1);
    cbReason->setFocus();
    cbTwoPeriods->setChecked(false);
    EnablePeriod2();
}

// Turning period 2 off disables its fields but clears nothing, so ticking the box again brings the
// values back. The total is worked out again because the entry it is based on has a new twoPeriods
// flag.
void TfBJCS::EnablePeriod2()
{
    const bool on = cbTwoPeriods->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{dtpFrom2, dtpTo2, edRatio2, edMonthly2})
        w->setEnabled(on);
    // Off, the pickers and the amount show the pale information background.
    const QString pale = on ? QString() : u"background-color: #ffffe1;"_s;
    for (QWidget* w : std::initializer_list<QWidget*>{dtpFrom2, dtpTo2, edMonthly2})
        w->setStyleSheet(pale);
    showTotal();
}

// Period 2 is copied even when it is switched off; twoPeriods tells the reader whether it counts.
// The reason is the position in the list, not its text. The subtotals are those now displayed, so
// they are no fresher than the last recalculation.
SupplementaryEntry TfBJCS::entry() const
{
    SupplementaryEntry e;
    e.reason = cbReason->currentIndex();
    e.twoPeriods = cbTwoPeriods->isChecked();
    e.p1 = {dtpFrom1->month(), dtpTo1->month(), edRatio1->text(), edMonthly1->value(), edSubtotal1->value()};
    e.p2 = {dtpFrom2->month(), dtpTo2->month(), edRatio2->text(), edMonthly2->value(), edSubtotal2->value()};
    return e;
}

void TfBJCS::RecalcSubtotals()
{
    // The leading :: below is needed because this method hides the free function of the same name.
    // The free function works on the local copy, and the fields change when the results are
    // written back.
    SupplementaryEntry e = entry();
    ::RecalcSubtotals(e);
    edSubtotal1->setValue(e.p1.subtotal);
    if (e.twoPeriods)
        edSubtotal2->setValue(e.p2.subtotal);
    // Comes last because showTotal gathers the entry again and so picks up the subtotals just
    // written.
    showTotal();
}

void TfBJCS::showTotal() { edTotal->setValue(SupplementaryTotal(entry())); }

// Works from the fields as they stand and changes no widget.
qint64 TfBJCS::GetMoney1() const { return SupplementaryMoney(entry().p1); }

qint64 TfBJCS::GetMoney2() const { return SupplementaryMoney(entry().p2); }

// Shows the first refusal the free function returns and moves the focus to the field it names. An
// empty optional means the input was accepted.
bool TfBJCS::VerifyInput()
{
    const std::optional<FieldRefusal> refusal = ::VerifyInput(entry());
    if (!refusal)
        return true;
    ShowError(refusal->message);
    FocusNamed(this, refusal->field);
    return false;
}

void TfBJCS::btnSaveClick()
{
    // Overlapping periods are tested first and reported as information, with the focus left where
    // it is. Field refusals come after that and are shown as errors.
    if (const std::optional<FieldRefusal> overlap = CheckPeriodOverlap(entry())) {
        ShowInfo(overlap->message);
        return;
    }
    if (!VerifyInput())
        return;
    // The subtotals are read back out of their fields by entry(), so they must be brought up to
    // date before the entry is written on the next line.
    RecalcSubtotals();
    WriteSupplementaryEntry(entry());
    accept();
}

// A warning and nothing more: the months stay as entered and the focus is free to move on. Any
// number other than 1 is taken as period 2.
void TfBJCS::checkPeriodDates(int period)
{
    const SupplementaryEntry e = entry();
    const SupplementaryPeriod& p = period == 1 ? e.p1 : e.p2;
    if (!VerifyDate(p.from, p.to))
        ShowError(period == 1 ? u"明细1中的起始时间应小于结束时间！"_s : u"明细2中的起始时间应小于结束时间！"_s);
}

bool TfBJCS::eventFilter(QObject* watched, QEvent* event)
{
    // A focus change is looked at but not consumed, because the picker still has to handle it. The
    // code therefore goes on to the calls below.
    if (event->type() == QEvent::FocusOut) {
        if (watched == dtpFrom1 || watched == dtpTo1)
            zkw::ui::guarded([this] { checkPeriodDates(1); });
        else if (watched == dtpFrom2 || watched == dtpTo2)
            zkw::ui::guarded([this] { checkPeriodDates(2); });
    }
    // Maps a field's name to the one Enter leads to, and is built once for the life of the
    // program. Both chains end at btnSave, so Enter in the first monthly amount goes to the button
    // and not into period 2. Moving on from a month picker also takes its focus away, which sets
    // off the date check above.
    static const QList<QPair<QString, QString>> next = {
        {bjcs::kReason, bjcs::kFrom1},    {bjcs::kFrom1, bjcs::kTo1},       {bjcs::kTo1, bjcs::kRatio1},
        {bjcs::kRatio1, bjcs::kMonthly1}, {bjcs::kMonthly1, u"btnSave"_s}, {bjcs::kFrom2, bjcs::kTo2},
        {bjcs::kTo2, bjcs::kRatio2},      {bjcs::kRatio2, bjcs::kMonthly2}, {bjcs::kMonthly2, u"btnSave"_s},
    };
    if (EnterMovesOn(this, watched, event, next))
        return true;
    return zkw::ui::TForm::eventFilter(watched, event);
}

ZKW_REGISTER_FORM(TfBJCS, 700, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // Starts from an empty record, so nothing set earlier in BJ shows up in the sample.
    BJ = TBJ{};
    BJ.Name = u"张三"_s;
    BJ.Account = u"100000011205"_s;
    BJ.Currency = u"600"_s;
    BJ.ZHLX = u"10"_s;
    auto f = std::make_unique<TfBJCS>();
    // Shown once first, so that the activation runs before the two periods are entered.
    f->show();
    QApplication::processEvents();
    f->cbTwoPeriods->setChecked(true);
    // Called by hand, since setChecked sends no click.
    f->EnablePeriod2();
    f->dtpFrom1->setMonth(u"202401"_s);
    f->dtpTo1->setMonth(u"202406"_s);
    f->edRatio1->setText(u"12"_s);
    f->edMonthly1->setValue(30000);
    f->dtpFrom2->setMonth(u"202407"_s);
    f->dtpTo2->setMonth(u"202409"_s);
    f->edRatio2->setText(u"12"_s);
    f->edMonthly2->setValue(32000);
    // Setting an amount from code is not the user finishing an edit, so the subtotals are asked
    // for here.
    f->RecalcSubtotals();
    return f;
});
