#pragma once

// The payer bank accounts remembered on this workstation (EX_HBJZFZH, at most three), the one last paid
// with (SysParam hbj_account), and the checks of a new account typed for a payment.

#include <QString>
#include <QStringList>

#include <optional>

struct PayerRow {
    QString account, bankName, accountName, qsAccount, orgaCode, mobile;
};

// The stored accounts in table order.
QStringList PayerAccountList();
// The stored row of the account; empty fields when it has none (an account added for this payment only).
PayerRow PayerAccountRow(const QString& account);
int PayerAccountCount();
// The trimmed hbj_account ("-1" until a payment was stored).
QString RememberedPayerAccount();
// Deletes the account's row; hbj_account is emptied when it named that account. One transaction.
void DeletePayerAccount(const QString& account);

// The bank names of ClearingBankList whose code is not empty, in list order.
QStringList PayerBankNames();
// The clearing number of the first Dic_QingSuan row of that bank name; empty when none.
QString ClearingNumberOfBank(const QString& bankName);

// A refused new payer account: the message, the field to focus and whether bank name and clearing
// number are to be emptied.
struct PayerInputFault {
    QString message;
    QString field;
    bool clearBank = false;
};
std::optional<PayerInputFault> CheckPayerInput(const PayerRow& typed);
