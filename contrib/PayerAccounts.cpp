/*
 * Reads and deletes the payer accounts in EX_HBJZFZH, looks up clearing numbers in Dic_QingSuan
 * and judges a newly typed account. The database functions work through the one shared query
 * DM->aqTemp, so opening the next select replaces the previous rows; values are copied out as
 * strings or numbers before that happens. Nothing here inserts an account: CheckPayerInput only
 * accepts or refuses it.
 */
#include "PayerAccounts.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

namespace {

zkw::db::Query& query() { return DM->aqTemp; }

} // namespace

QStringList PayerAccountList()
{
    QStringList out;
    zkw::db::Query& q = query();
    OpenSql(q, QStringLiteral("select account from EX_HBJZFZH order by rowid"));
    for (; !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("account")).asString();
    return out;
}

PayerRow PayerAccountRow(const QString& account)
{
    zkw::db::Query& q = query();
    if (OpenSql(q, QStringLiteral("select * from EX_HBJZFZH where account = ? order by rowid limit 1"), {account}) == 0)
        return {};
    // The values below fill PayerRow by position, so their order must follow its members; a swap
    // would compile and put, say, the bank name into the account.
    const auto f = [&q](const char* name) { return q.fieldByName(QString::fromLatin1(name)).asString(); };
    return {f("account"), f("bankname"), f("accountname"), f("qs_account"), f("orgacode"), f("mobile")};
}

int PayerAccountCount()
{
    zkw::db::Query& q = query();
    OpenSql(q, QStringLiteral("select count(*) as n from EX_HBJZFZH"));
    return q.fieldByName(QStringLiteral("n")).asInteger();
}

QString RememberedPayerAccount() { return TrimBlanks(SysParamValue(QStringLiteral("hbj_account"))); }

void DeletePayerAccount(const QString& account)
{
    // The row and the remembered account change together: an error before the commit leaves both
    // as they were.
    zkw::db::Transaction t(DM->Conn);
    zkw::db::Query& q = query();
    ExecSql(q, QStringLiteral("delete from EX_HBJZFZH where account = ?"), {account});
    if (RememberedPayerAccount() == TrimBlanks(account))
        ExecSql(q, QStringLiteral("update SysParam set ValueChar = '' where ParamID = 'hbj_account'"));
    t.commit();
}

QStringList PayerBankNames()
{
    QStringList out;
    for (const QString& item : ClearingBankList)
        if (!CodeOf(item).isEmpty())
            out << TextOf(item);
    return out;
}

QString ClearingNumberOfBank(const QString& bankName)
{
    if (!DM) // the every-form check presses its default button without a database
        return {};
    zkw::db::Query& q = query();
    return OpenSql(q, QStringLiteral("select qs_account from Dic_QingSuan where bankname = ? order by rowid limit 1"),
                   {bankName}) > 0
               ? q.fieldByName(QStringLiteral("qs_account")).asString()
               : QString();
}

// The checks run in a fixed order and the first fault is returned: with account and holder name
// both missing, only the account is reported. No value means accepted.
std::optional<PayerInputFault> CheckPayerInput(const PayerRow& typed)
{
    const QString account = TrimBlanks(typed.account);
    if (account.isEmpty())
        return PayerInputFault{QStringLiteral("付款账号未输入!"), QStringLiteral("Edit1")};
    zkw::db::Query& q = query();
    if (OpenSql(q, QStringLiteral("select account from EX_HBJZFZH where account = ?"), {account}) > 0)
        return PayerInputFault{QStringLiteral("该银行账号已存在或正在扣款中。"), QStringLiteral("Edit1")};
    if (typed.bankName.isEmpty())
        return PayerInputFault{QStringLiteral("付款银行名称未选择!"), QStringLiteral("ComboBox1")};
    // Bank name and clearing number must stand in the same row, so a known bank with another
    // bank's number is refused too. It is the one fault that asks for both to be emptied.
    if (OpenSql(q, QStringLiteral("select qs_account from Dic_QingSuan where bankname = ? and qs_account = ?"),
                {typed.bankName, TrimBlanks(typed.qsAccount)}) == 0)
        return PayerInputFault{QStringLiteral("付款银行不正确，请从下拉列表中选择"), QStringLiteral("ComboBox1"), true};
    if (TrimBlanks(typed.accountName).isEmpty())
        return PayerInputFault{QStringLiteral("付款人户名未输入!"), QStringLiteral("Edit3")};
    if (TrimBlanks(typed.orgaCode).isEmpty())
        return PayerInputFault{QStringLiteral("组织机构代码未输入!"), QStringLiteral("Edit4")};
    return std::nullopt;
}
