/*
 * Looks up an employee's accounts, checks a new salary and sends it to the centre one account at a
 * time, logging each attempt. SubmitSalaryChange sends the basic account first and goes on to the
 * supplementary one only if the basic change was accepted. The global SalaryJSTZInfo carries both
 * the request and the answer: send resets and fills it, and the status text and logAttempt then
 * read it. Each attempt must therefore be logged before the next send.
 */
#include "SalaryChange.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "YJCECal.h"

namespace {

const QString kYwlx = QStringLiteral("10304");

void logAttempt(const SalaryChangeRequest& r, const QString& zhlx, const SalaryChangeAccount& account, qint64 depositFen,
                bool accepted)
{
    // The deposit is stored as a number in yuan, so 12345 fen becomes 123.45, while the salary is
    // stored as formatted text. Of the two ratios only the personal one is logged.
    DM->Conn.exec(QStringLiteral("insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, month_pay, "
                                 "workdate, salary, proportion, result, remark) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {SalaryJSTZInfo.operid, zhlx, kYwlx, account.account, r.name, r.idCard, double(depositFen) / 100,
                   SysInfo.DateTime, FenShortText(r.salaryFen), account.personRatio,
                   accepted ? QStringLiteral("1") : QStringLiteral("0"), SalaryJSTZInfo.ErrorMsg});
}

// One account's request; the centre's answer is left in SalaryJSTZInfo.
bool send(const SalaryChangeRequest& r, const QString& acctType, const SalaryChangeAccount& account)
{
    // A full reset keeps the previous account's answer and error text from being logged for this
    // one.
    SalaryJSTZInfo = {};
    SalaryJSTZInfo.salary = FenText(r.salaryFen);
    SalaryJSTZInfo.acctType = acctType;
    SalaryJSTZInfo.pri_account = account.account;
    SalaryJSTZInfo.unitDepositRate = account.unitRatio;
    SalaryJSTZInfo.personalDepositRate = account.personRatio;
    return WebJstzSalaryUpdate();
}

} // namespace

SalaryChangeAccount SalaryChangeAccountOf(const QString& zhlx, const QString& basicAccount)
{
    zkw::db::Query q(&DM->Conn);
    // The join drops an account whose basic row is missing, so it is reported as not found even if
    // tb02_private has it.
    q.open(QStringLiteral("select a.pri_account, a.name, b.id_card_num, a.company_payment_ratio, a.person_payment_ratio, "
                          "a.month_pay from tb02_private a join tb01_private_basic b on a.pri_account1 = b.pri_account "
                          "where a.zhlx = ? and a.hj_state = '010' and a.pri_account1 = ?"),
           {zhlx, basicAccount});
    SalaryChangeAccount a;
    if (q.recordCount() == 0)
        return a;
    const auto text = [&q](int c) { return q.value(0, c).toString().trimmed(); };
    a.found = true;
    a.account = text(0);
    a.name = text(1);
    a.idCard = text(2);
    a.unitRatio = text(3);
    a.personRatio = text(4);
    qint64 fen = 0;
    // An amount that cannot be converted to fen is kept as its raw text rather than shown as zero.
    a.monthPay = zkw::db::toFen(q.value(0, 5), fen) ? FenText(fen) : text(5);
    return a;
}

qint64 SalaryChangeDeposit(const QString& zhlx, const QString& ratio, qint64 salaryFen)
{
    // The ratio must be a whole number; text that toInt cannot read counts as 0.
    return MonthlyDeposit(zhlx, ratio.trimmed().toInt(), CurrencyOfFen(salaryFen));
}

SalaryChangeRefusal CheckSalaryChange(const QString& basicAccount, qint64 salaryFen)
{
    if (basicAccount.trimmed().isEmpty())
        return {QStringLiteral("该用户不是正常汇缴状态")};
    if (salaryFen <= 0)
        return {QStringLiteral("请输入工资。")};
    const QString minimum = YJCECal.sMinSalary();
    qint64 minimumFen = 0;
    // With a minimum of 2000 yuan, 199999 fen is refused and 200000 fen passes. If the minimum
    // cannot be read as an amount, this check is skipped.
    if (zkw::db::toFen(minimum, minimumFen) && salaryFen < minimumFen)
        return {QStringLiteral("工资不得小于") + minimum + QStringLiteral("元，若职工实际收入确实低于下限，请至柜面办理。"), true, true};
    return {};
}

bool SubmitSalaryChange(const SalaryChangeRequest& r, const std::function<void(const QString&)>& status)
{
    status(QStringLiteral("正在提交基本公积金账户的工资变更..."));
    // The centre's account types are "1" and "2", while the log uses the local codes "10" and "20"
    // for the same two funds.
    if (!send(r, QStringLiteral("1"), r.basic)) {
        status(QStringLiteral("基本变更失败！请单位重新操作一下该员工的工资变更。\n\r") + SalaryJSTZInfo.ErrorMsg);
        logAttempt(r, QStringLiteral("10"), r.basic, r.basicDepositFen, false);
        return false;
    }
    status(QStringLiteral("基本变更成功，请至“网上业务查询”-“职工变更业务查询”中打印回单。"));
    logAttempt(r, QStringLiteral("10"), r.basic, r.basicDepositFen, true);
    if (!r.supp.found)
        return true;
    status(QStringLiteral("正在提交补充公积金账户的工资变更..."));
    if (send(r, QStringLiteral("2"), r.supp)) {
        status(QStringLiteral("补充变更成功，请至“网上业务查询”-“职工变更业务查询”中打印回单。"));
        logAttempt(r, QStringLiteral("20"), r.supp, r.suppDepositFen, true);
    } else {
        status(QStringLiteral("补充变更失败！单位补充账户如已缴存至6月份的，请重新操作该员工的工资变更。\n\r") +
               SalaryJSTZInfo.ErrorMsg);
        logAttempt(r, QStringLiteral("20"), r.supp, r.suppDepositFen, false);
    }
    // A refused supplementary change still returns true, because the basic change has already been
    // accepted; the refusal shows only in the status text and the log.
    return true;
}
