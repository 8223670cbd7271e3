#pragma once

// The withdrawal application and the unit's withdrawal certificate, from TQ, for the basic or the
// supplementary fund.

#include <QDate>
#include <QString>

void PrintWithdrawalApplication(const QDate& printDate);
void PrintWithdrawalCertificate(const QDate& printDate);

// The proof documents the certificate lists for a reason code: the header, two carriage returns and the
// text; empty for a code without proofs.
QString WithdrawalProofText(const QString& reasonCode);
