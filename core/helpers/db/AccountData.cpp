/*
 * Converts between the flag, code and number of an account type, works out one person's monthly
 * deposit, and remembers the payer account held in ZLHBJInfo. The type helpers read CodeList103,
 * while the deposit goes through the shared YJCECal calculator. Saving first settles with the user
 * which remembered account must give way, and only then opens a transaction for the table and the
 * SysParam entry.
 */
#include "AccountData.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Messages.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "YJCECal.h"

std::function<QString()> ChoosePayerAccountToReplace;

QString ZhlxCode(const QString& flag)
{
    // Item 0 is passed over; a list too short for the item gives an empty code instead of an
    // out-of-range read.
    const int item = flag == QLatin1String("0") ? 1 : 2;
    return item < CodeList103.size() ? TrimBlanks(CodeOf(CodeList103[item])) : QString();
}

QString ZhlxNo(const QString& zhlx) { return zhlx == ZhlxCode(QStringLiteral("0")) ? QStringLiteral("1") : QStringLiteral("2"); }

qint64 MonthlyDeposit(const QString& zhlx, int ratio, qint64 salary)
{
    // The calculator is shared, so the month's parameters for this type must be loaded before each
    // calculation.
    YJCECal.IniYJCECal(LastPayMonthOf(zhlx));
    return YJCECal.CalculateYJCE(salary, ratio);
}

void SavePayerAccount()
{
    const QString account = TrimBlanks(ZLHBJInfo.sAccount);
    zkw::db::Query& q = DM->aqTemp;
    // Counts the other accounts only: with three stored, saving one of them again finds two and
    // asks nothing.
    OpenSql(q, QStringLiteral("select count(*) as n from EX_HBJZFZH where account <> ?"), {account});
    QString replaced;
    if (q.fieldByName(QStringLiteral("n")).asInteger() >= 3) {
        if (AskInfoOkCancel(QStringLiteral("系统已保存了3个银行付款账号信息，是否需要保存本次业务的付款账号(") + account +
                            QStringLiteral(")？")) != IDOK)
            return;
        replaced = ChoosePayerAccountToReplace ? TrimBlanks(ChoosePayerAccountToReplace()) : QString();
        // Choosing none drops the whole save, the hbj_account entry included.
        if (replaced.isEmpty())
            return;
    }
    // The replaced account goes only together with the new one stored.
    zkw::db::Transaction t(DM->Conn);
    if (!replaced.isEmpty())
        ExecSql(q, QStringLiteral("delete from EX_HBJZFZH where account = ?"), {replaced});
    const QString mobile = TrimBlanks(ZLHBJInfo.sMobile);
    // This lookup follows the delete, so it sees the table as the replacement left it.
    if (OpenSql(q, QStringLiteral("select mobile from EX_HBJZFZH where account = ?"), {account}) > 0) {
        if (TrimBlanks(q.fieldByName(QStringLiteral("mobile")).asString()) != mobile)
            ExecSql(q, QStringLiteral("update EX_HBJZFZH set mobile = ? where account = ?"), {mobile, account});
    } else {
        ExecSql(q,
                QStringLiteral("insert into EX_HBJZFZH (account, bankname, accountname, qs_account, mobile, orgacode) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {account, TrimBlanks(ZLHBJInfo.sBankName), TrimBlanks(ZLHBJInfo.sAccountname),
                 TrimBlanks(ZLHBJInfo.sQs_account), mobile, TrimBlanks(ZLHBJInfo.sOrgaCode)});
    }
    ExecSql(q, QStringLiteral("update SysParam set ValueChar = ? where ParamID = 'hbj_account'"), {account});
    t.commit();
}
