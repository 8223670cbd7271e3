/*
 * Changes the salary of one employee and sends it for the basic account and, if there is one, the
 * supplementary account. JstzOpenSalaryChange copies the current list row into the global
 * SalaryJSTZInfo, and FormShow looks up both accounts from it, so that order must hold. Typing a
 * salary recalculates the deposits on display; submitting checks the salary, asks for confirmation
 * and calculates the deposits again for the request. Amounts are handled in fen and become text
 * only for display.
 */
#include "TuJstzZgxzTZForm.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "JstzForms.h"
#include "Messages.h"
#include "Records.h"
#include "SalaryChange.h"
#include "YJCECal.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qint64 kMaxSalaryFen = 9999999; // 99999.99

QLineEdit* shownField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

// Turns a displayed ratio back into a bare number: " 12% " gives "12". One trailing sign is
// removed, and text without one is only trimmed.
QString withoutPercent(const QString& text)
{
    QString t = text.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    return t;
}

} // namespace

TuJstzZgxzTZForm::TuJstzZgxzTZForm(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("uJstzZgxzTZForm"));
    setWindowTitle(QStringLiteral("个别员工工资变更"));
    lblNote = MakeLabel(QStringLiteral("lblNote"), QString(), this);
    lblNote->setWordWrap(true);
    auto* basic = new QGroupBox(QStringLiteral("基本公积金"), this);
    basic->setObjectName(QStringLiteral("gbBasic"));
    edName = shownField("edName", basic);
    edIdCard = shownField("edIdCard", basic);
    edAccount = shownField("edAccount", basic);
    edMonthPay = shownField("edMonthPay", basic);
    edRatio = shownField("edRatio", basic);
    edNewPay = shownField("edNewPay", basic);
    edSalary = new zkw::widgets::CurrencyEdit(basic);
    edSalary->setObjectName(QStringLiteral("edSalary"));
    edSalary->setMaximum(kMaxSalaryFen);
    auto* grid = new QGridLayout(basic);
    AddGridFields(grid, basic,
                  {{0, 0, "lblName", "姓名", edName},
                   {0, 1, "lblIdCard", "身份证号", edIdCard},
                   {1, 0, "lblAccount", "职工账号", edAccount},
                   {1, 1, "lblRatio", "缴存比例", edRatio},
                   {2, 0, "lblMonthPay", "调整前月缴存额", edMonthPay},
                   {2, 1, "lblNewPay", "调整后月缴存额", edNewPay},
                   {3, 0, "lblSalary", "工资", edSalary}});
    gbSupp = new QGroupBox(QStringLiteral("补充公积金"), this);
    gbSupp->setObjectName(QStringLiteral("gbSupp"));
    edSuppAccount = shownField("edSuppAccount", gbSupp);
    edSuppMonthPay = shownField("edSuppMonthPay", gbSupp);
    edSuppRatio = shownField("edSuppRatio", gbSupp);
    edSuppNewPay = shownField("edSuppNewPay", gbSupp);
    auto* suppGrid = new QGridLayout(gbSupp);
    AddGridFields(suppGrid, gbSupp,
                  {{0, 0, "lblSuppAccount", "职工账号", edSuppAccount},
                   {0, 1, "lblSuppRatio", "缴存比例", edSuppRatio},
                   {1, 0, "lblSuppMonthPay", "调整前月缴存额", edSuppMonthPay},
                   {1, 1, "lblSuppNewPay", "调整后月缴存额", edSuppNewPay}});
    btnSubmit = MakeButton(QStringLiteral("btnSubmit"), QStringLiteral("提交"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter in the salary field could
    // press one of them and start a submission.
    for (QPushButton* b : {btnSubmit, btnExit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    StatusBar1 = MakeLabel(QStringLiteral("StatusBar1"), QString(), this);
    StatusBar1->setWordWrap(true);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNote);
    layout->addWidget(basic);
    layout->addWidget(gbSupp);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));
    layout->addWidget(StatusBar1);
    resize(620, 380);
    // textEdited reports typing but not setText, so SalaryChanged can rewrite the field without
    // calling itself again. Code that sets the salary has to call SalaryChanged on its own.
    connect(edSalary, &QLineEdit::textEdited, this, [this] { zkw::ui::guarded([this] { SalaryChanged(); }); });
    on(btnSubmit, &QPushButton::clicked, this, &TuJstzZgxzTZForm::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TuJstzZgxzTZForm::ShowNote()
{
    // One arg call fills both %1 markers, so a year of "2024" appears in both places. The year is
    // read at the time of the call and must be set before it.
    lblNote->setText(QStringLiteral("已完成%1年度基数调整（包括各渠道办理的基数调整），且未汇缴%1年7月公积金的单位，可对已"
                                    "基数调整职工中的个别职工进行工资变更。")
                         .arg(SysInfo.strAppYear));
}

void TuJstzZgxzTZForm::FormShow()
{
    ShowNote();
    // The same employee account is looked up under both fund codes, "10" for basic and "20" for
    // supplementary. The ratio is kept bare in rateStr for the request, while the field shows it
    // with a percent sign.
    const SalaryChangeAccount b = SalaryChangeAccountOf(QStringLiteral("10"), SalaryJSTZInfo.pri_account);
    if (b.found) {
        edName->setText(b.name);
        edIdCard->setText(b.idCard);
        edAccount->setText(b.account);
        edMonthPay->setText(b.monthPay);
        edRatio->setText(b.personRatio + u'%');
        rateStr = b.personRatio;
        unitRateStr = b.unitRatio;
    }
    const SalaryChangeAccount s = SalaryChangeAccountOf(QStringLiteral("20"), SalaryJSTZInfo.pri_account);
    gbSupp->setVisible(s.found);
    // The result is also kept as a property because isVisible stays false until the dialog itself
    // is shown, and FormShow runs before ShowModal. SalaryChanged and btnSubmitClick test this
    // property to decide whether the supplementary account takes part.
    gbSupp->setProperty("shownAccount", s.found);
    if (s.found) {
        edSuppAccount->setText(s.account);
        suppAccount_ = s.account;
        edSuppMonthPay->setText(s.monthPay);
        edSuppRatio->setText(s.personRatio + u'%');
        bcRateStr = s.personRatio;
        bcUnitRateStr = s.unitRatio;
    }
}

void TuJstzZgxzTZForm::SalaryChanged()
{
    // The cap comes first so that the deposits are worked out from the salary left in the field:
    // 10000000 fen is cut to 9999999, or 99999.99.
    if (edSalary->value() > kMaxSalaryFen)
        edSalary->setValue(kMaxSalaryFen);
    const qint64 salary = edSalary->value();
    if (salary == 0) {
        // An emptied field becomes "0" and no deposit is calculated. The comparison avoids
        // rewriting a text that is already "0", which would reset the cursor.
        if (edSalary->text() != QLatin1String("0"))
            edSalary->setText(QStringLiteral("0"));
        return;
    }
    edNewPay->setText(FenText(SalaryChangeDeposit(QStringLiteral("10"), withoutPercent(edRatio->text()), salary)));
    if (gbSupp->property("shownAccount").toBool())
        edSuppNewPay->setText(FenText(SalaryChangeDeposit(QStringLiteral("20"), withoutPercent(edSuppRatio->text()), salary)));
}

void TuJstzZgxzTZForm::btnSubmitClick()
{
    // The lock lives until the handler returns, so it spans the messages, the question and the
    // submission.
    ButtonsLocked locked({btnSubmit});
    const qint64 salary = edSalary->value();
    const SalaryChangeRefusal refusal = CheckSalaryChange(edAccount->text(), salary);
    if (!refusal.message.isEmpty()) {
        if (refusal.error)
            ShowError(refusal.message);
        else
            ShowInfo(refusal.message);
        // Some refusals put the minimum salary in the field and refresh the deposits. The handler
        // still returns, so nothing is sent until the user submits again and the new value passes
        // the check.
        if (refusal.setMinimum) {
            qint64 minimum = 0;
            zkw::db::toFen(YJCECal.sMinSalary(), minimum);
            edSalary->setValue(minimum);
            SalaryChanged();
        }
        return;
    }
    if (AskInfoOkCancel(QStringLiteral("请确认是否调整该职工工资。")) != IDOK)
        return;
    SalaryChangeRequest r;
    r.name = edName->text().trimmed();
    r.idCard = edIdCard->text().trimmed();
    r.salaryFen = salary;
    r.basic.found = true;
    r.basic.account = edAccount->text().trimmed();
    r.basic.personRatio = rateStr;
    r.basic.unitRatio = unitRateStr;
    // The deposit is calculated from the salary that was checked and the stored ratio, not read
    // back from edNewPay, so the request does not depend on displayed text.
    r.basicDepositFen = SalaryChangeDeposit(QStringLiteral("10"), rateStr, salary);
    if (gbSupp->property("shownAccount").toBool()) {
        r.supp.found = true;
        r.supp.account = suppAccount_;
        r.supp.personRatio = bcRateStr;
        r.supp.unitRatio = bcUnitRateStr;
        r.suppDepositFen = SalaryChangeDeposit(QStringLiteral("20"), bcRateStr, salary);
    }
    zkw::ui::BusyCursor busy;
    SubmitSalaryChange(r, [this](const QString& text) {
        StatusBar1->setText(text);
        // setText only schedules a paint; repaint draws the progress text at once, without waiting
        // for the event loop.
        StatusBar1->repaint();
    });
}

void JstzOpenSalaryChange(TFrm_JSTZ& list)
{
    if (!SysInfo.isFinishedJSTZ) {
        ShowError(QStringLiteral("单位需先完成本年度基数调整，方可使用本功能。"));
        return;
    }
    // SaveAll runs before the row is read, so the values copied below are those present after it.
    list.SaveAll();
    // Clearing first keeps an earlier employee's data out when the list is inactive or empty; the
    // dialog then opens with a blank account.
    SalaryJSTZInfo = {};
    zkw::db::Query& q = DM->aqJSTZ;
    if (q.active() && !q.isEmpty()) {
        // recNo counts from 1 and value takes a row index from 0, so record 1 reads row 0.
        const auto text = [&q](const char* field) { return q.value(q.recNo() - 1, QString::fromLatin1(field)).toString().trimmed(); };
        SalaryJSTZInfo.pri_account = text("pri_account");
        SalaryJSTZInfo.Name = text("name");
        SalaryJSTZInfo.monthPay = text("month_pay");
        SalaryJSTZInfo.idcardnum = text("id_card_num");
    }
    TuJstzZgxzTZForm form(&list);
    form.FormShow();
    form.ShowModal();
}

// The sample values are typed in, not calculated, since setText does not trigger SalaryChanged.
// They follow twice the salary times the ratio: 10000.00 at 12% gives 2400.00, and at 5% gives
// 1000.00.
ZKW_REGISTER_FORM(TuJstzZgxzTZForm, 414, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TuJstzZgxzTZForm>();
    SysInfo.strAppYear = QStringLiteral("2024");
    f->ShowNote();
    f->edName->setText(QStringLiteral("张三"));
    f->edIdCard->setText(QStringLiteral("110101198001011234"));
    f->edAccount->setText(QStringLiteral("100000011205"));
    f->edMonthPay->setText(QStringLiteral("1200.00"));
    f->edRatio->setText(QStringLiteral("12%"));
    f->edSalary->setText(QStringLiteral("10000.00"));
    f->edNewPay->setText(QStringLiteral("2400.00"));
    f->gbSupp->show();
    f->edSuppAccount->setText(QStringLiteral("209100000012"));
    f->edSuppMonthPay->setText(QStringLiteral("500.00"));
    f->edSuppRatio->setText(QStringLiteral("5%"));
    f->edSuppNewPay->setText(QStringLiteral("1000.00"));
    f->StatusBar1->setText(QStringLiteral("基本变更成功，请至“网上业务查询”-“职工变更业务查询”中打印回单。"));
    return f;
});
