#pragma once

// The remittance slip on paper and the direct-connect one; both serve the remittance book and the
// supplementary-payment book of either fund.

#include <QDate>

// Fills RptHJS from RptInfo, HJ, the local change rows and, for a unit's remittance book, the centre's
// assessment of the month; clears ZLHBJInfo and leaves the account type in it.
void PrepareRemittanceSlip();
// The paper slip; `edited` prints the hand-edited figures of updateHJS.
void PrintRemittanceSlip(bool edited, const QDate& printDate);
// The direct-connect slip from RptHJS as the direct-connect remittance form left it.
void PrintRemittanceSlipDirect(const QDate& printDate);
