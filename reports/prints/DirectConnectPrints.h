#pragma once

// Proofs of direct-connect business: the voucher of a paid remittance or supplementary payment, the
// receipt of the logged staff business, and the review form of a concentrated sealing.

#include "BusinessRecords.h"

// From ZLHBJInfo. A work date that is not a date ends in its error before the preview.
void PrintPaymentVoucher();
// One receipt line per row of the direct-connect log's query (DM->aqZL), in its order; the query is
// left on its last row.
void PrintDirectConnectReceipt();
// Entries 1 … RptInfo.TotalRecord of the block's list.
void PrintCentralSealingReview(TFC_ZL sealing);

// Makes the log window's "回执单" print the receipt.
void InstallDirectConnectReceiptPrint();
