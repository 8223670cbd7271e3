/*
 * Shows the computed figures of a remittance slip beside fields for typed replacements, and prints
 * the slip after the typed ones are accepted. FormActivate sets the month and payment date in
 * RptInfo, calls PrepareRemittanceSlip and copies the figures from RptHJS into the read-only
 * column. Printing goes through CheckData, which hands the typed figures to FillUpdateHJS, and
 * then through the CheckData and GetRpt1 of the window behind fHJS. That window also supplies the
 * payment date, so nothing is printed without it.
 */
#include "TFmodihjs.h"

#include "Amounts.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "BusinessRecords.h"
#include "Records.h"
#include "RemittanceBook.h"
#include "RemittancePrints.h"
#include "TfHJS.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zkw::widgets::CurrencyEdit;

namespace {

QLineEdit* readOnlyField(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

CurrencyEdit* amount(const QString& name, QWidget* parent)
{
    auto* e = new CurrencyEdit(parent);
    e->setObjectName(name);
    // Amounts are whole hundredths of a yuan, so the limit is 99,999,999.00 yuan.
    e->setMaximum(9999999900);
    return e;
}

QLineEdit* count(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(8);
    // The pattern also lets an empty field through, so a blank count reaches CheckEditedRemittance
    // as empty text.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,8}"_s), e));
    return e;
}

} // namespace

TFmodihjs::TFmodihjs(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"Fmodihjs"_s);
    setWindowTitle(u"修改汇缴书"_s);
    auto* box = new QGroupBox(u"金额修改"_s, this);
    box->setObjectName(u"GroupBox1"_s);
    edLastSumOld = readOnlyField(u"edLastSumOld"_s, box);
    edAddSumOld = readOnlyField(u"edAddSumOld"_s, box);
    edDelSumOld = readOnlyField(u"edDelSumOld"_s, box);
    edThisSumOld = readOnlyField(u"edThisSumOld"_s, box);
    edLastNumOld = readOnlyField(u"edLastNumOld"_s, box);
    edAddNumOld = readOnlyField(u"edAddNumOld"_s, box);
    edDelNumOld = readOnlyField(u"edDelNumOld"_s, box);
    edThisNumOld = readOnlyField(u"edThisNumOld"_s, box);
    // The order of creation is Qt's tab order, and Enter follows it through focusNextChild. These
    // eight are therefore made in the same order as the rows below. The names let CheckData find a
    // refused field through FocusNamed.
    edLastSum = amount(hjs::kLastSum, box);
    edAddSum = amount(u"edAddSum"_s, box);
    edDelSum = amount(u"edDelSum"_s, box);
    edThisSum = amount(hjs::kThisSum, box);
    edLastNum = count(hjs::kLastNum, box);
    edAddNum = count(u"edAddNum"_s, box);
    edDelNum = count(u"edDelNum"_s, box);
    edThisNum = count(hjs::kThisNum, box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(u"修改前"_s, box), 0, 1);
    grid->addWidget(new QLabel(u"修改后"_s, box), 0, 2);
    const struct {
        const char16_t* title;
        QLineEdit *before, *after;
    } rows[] = {
        {u"上月汇缴金额", edLastSumOld, edLastSum}, {u"本月增加金额", edAddSumOld, edAddSum},
        {u"本月减少金额", edDelSumOld, edDelSum},   {u"本月汇缴金额", edThisSumOld, edThisSum},
        {u"上月汇缴人数", edLastNumOld, edLastNum}, {u"本月增加人数", edAddNumOld, edAddNum},
        {u"本月减少人数", edDelNumOld, edDelNum},   {u"本月汇缴人数", edThisNumOld, edThisNum},
    };
    // Grid row 0 already holds the two column headings.
    int r = 1;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf16(row.title), box), r, 0);
        grid->addWidget(row.before, r, 1);
        grid->addWidget(row.after, r, 2);
        // The filter sits on the editable fields alone; the read-only ones keep their usual
        // handling of Enter.
        row.after->installEventFilter(this);
        ++r;
    }
    btnPrint = MakeButton(u"btnPrint"_s, u"打印汇缴书"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(MakeButtonRow({btnPrint, btnExit}));
    on(btnPrint, &QPushButton::clicked, this, &TFmodihjs::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Refreshes the computed column and leaves the typed one untouched, so after a print the entries
// are still there to be corrected and printed again. RptInfo is set before the slip is prepared,
// and RptHJS is read after it.
void TFmodihjs::FormActivate()
{
    RptInfo.Date = RemittanceMonthOf(RptInfo.hjyear, RptInfo.hjmonth);
    // With no fHJS window open, today stands in for its payment date.
    RptInfo.czTime = fHJS ? fHJS->dtpPayDate->date() : QDate::currentDate();
    PrepareRemittanceSlip();
    edLastSumOld->setText(YuanText(RptHJS.sLastMonSum));
    edAddSumOld->setText(YuanText(RptHJS.sMonIncSum));
    edDelSumOld->setText(YuanText(RptHJS.sMonDecSum));
    edThisSumOld->setText(YuanText(RptHJS.sThisMonSum));
    edLastNumOld->setText(RptHJS.sLastMonCount);
    edAddNumOld->setText(RptHJS.sMonIncCount);
    edDelNumOld->setText(RptHJS.sMonDecCount);
    edThisNumOld->setText(RptHJS.sThisMonCount);
}

// Checks the eight typed figures together. A refusal is shown and the focus goes to the field it
// names. Acceptance has a side effect: the figures are passed to FillUpdateHJS, so this is more
// than a test.
bool TFmodihjs::CheckData()
{
    const EditedRemittance e{edLastSum->value(), edAddSum->value(), edDelSum->value(), edThisSum->value(),
                             edLastNum->text(),  edAddNum->text(),  edDelNum->text(),  edThisNum->text()};
    if (const auto r = CheckEditedRemittance(e)) {
        ShowError(r->message);
        FocusNamed(this, r->field);
        return false;
    }
    FillUpdateHJS(e);
    return true;
}

void TFmodihjs::btnPrintClick()
{
    // The order matters. The typed figures are handed over before GetRpt1 is called, and fHJS is
    // tested for null before its methods are used. The first failure ends the print.
    if (!CheckData() || !fHJS || !fHJS->CheckData() || !fHJS->GetRpt1())
        return;
    PrintRemittanceSlip(true, fHJS->dtpPayDate->date());
    // The print's preview has closed: the figures as they stand now.
    FormActivate();
}

bool TFmodihjs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter. Returning
        // true consumes the key, so the dialog does not go on to press its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on down the edited figures; it never presses a button.
            focusNextChild();
            return true;
        }
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

// The year and month go into RptInfo before the form is shown, since FormActivate takes them from
// there. The amounts are in hundredths: 2520000 is 25,200.00 yuan and 2580000 is 25,800.00.
ZKW_REGISTER_FORM(TFmodihjs, 705, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    RptInfo.hjyear = u"2024"_s;
    RptInfo.hjmonth = u"06"_s;
    RptInfo.IsJBZkw = true;
    HJ.isHJ = false; // the supplementary variant asks the centre nothing
    auto f = std::make_unique<TFmodihjs>();
    f->edLastSum->setValue(2520000);
    f->edThisSum->setValue(2580000);
    f->edLastNum->setText(u"35"_s);
    f->edThisNum->setText(u"36"_s);
    return f;
});
