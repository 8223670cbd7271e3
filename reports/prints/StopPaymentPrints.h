#pragma once

// The account stop-payment applications: stop with salary stop (from the rosters FC and FC2), pending
// transfer out and pending close (from RptInfo's row grid). Each covers the basic and the supplementary
// fund and prints the unit's contact block TJJBXX.

#include <QDate>

void PrintStopPaymentApplication(const QDate& printDate);
void PrintStopPaymentPendingTransfer(const QDate& beginDate);
// Dated today, whatever date the calling form holds.
void PrintStopPaymentPendingClose();
