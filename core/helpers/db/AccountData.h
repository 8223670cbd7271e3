#pragma once

// Account types from the code list, the monthly deposit of one person and the remembered payer
// accounts: the helpers that read the unit's data in the local database.

#include <QString>

#include <functional>

// The code of item 1 of CodeList103 for flag "0" (basic, "10"), of item 2 otherwise ("20").
QString ZhlxCode(const QString& flag);
// "1" for the basic account type, "2" otherwise.
QString ZhlxNo(const QString& zhlx);
// The monthly deposit in fen of a salary at Currency precision (ten-thousandths of a yuan; CurrencyOfFen
// for a salary held in fen), with the parameters of the unit's last remittance month of that type.
qint64 MonthlyDeposit(const QString& zhlx, int ratio, qint64 salary);

// Remembers the payer account of ZLHBJInfo in EX_HBJZFZH (at most three) and in SysParam hbj_account.
void SavePayerAccount();
// The payer-account manager: offers the remembered accounts for replacement and gives the one chosen,
// empty when none. Set by the payment screens; without it no account is replaced.
extern std::function<QString()> ChoosePayerAccountToReplace;
