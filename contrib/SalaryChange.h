#pragma once

// One employee's salary corrected after the centre accepted the year's base adjustment: the accounts of
// both funds, the new monthly deposits, and the online change sent once per account (basic first), every
// attempt logged in ZLOperSerial with business type "10304".

#include <QString>

#include <functional>

// An account of the employee whose basic account is `basicAccount`, normal in remittance ("010").
struct SalaryChangeAccount {
    bool found = false;
    QString account, name, idCard, unitRatio, personRatio, monthPay;
};
SalaryChangeAccount SalaryChangeAccountOf(const QString& zhlx, const QString& basicAccount);

// The new monthly deposit (fen) of a salary (fen) at the account's personal ratio ("" counts 0).
qint64 SalaryChangeDeposit(const QString& zhlx, const QString& ratio, qint64 salaryFen);

// Why the typed salary cannot be sent: the message, whether it is an error, and whether the salary box
// is set to the minimum salary. Empty message when it can.
struct SalaryChangeRefusal {
    QString message;
    bool error = false;
    bool setMinimum = false;
};
SalaryChangeRefusal CheckSalaryChange(const QString& basicAccount, qint64 salaryFen);

// What is sent and logged for each account.
struct SalaryChangeRequest {
    QString name, idCard;
    qint64 salaryFen = 0;
    SalaryChangeAccount basic, supp; // supp.found false: one request only
    qint64 basicDepositFen = 0, suppDepositFen = 0;
};
// Sends the change; `status` receives each status-line text in order. True when the basic change was
// accepted.
bool SubmitSalaryChange(const SalaryChangeRequest& request, const std::function<void(const QString&)>& status);
