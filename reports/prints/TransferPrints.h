#pragma once

// The slips of transfers, of the concentrated sealing account and of a personal-information change. Each
// fills its template from the records the calling form left (ZY, FC, FC3, RptInfo) and shows the preview.

#include <QDate>
#include <QString>

// One notice per person of ZY, several to a page and cut apart.
void PrintTransferNotice(const QDate& printDate);
// The persons of RptInfo's row grid that one transfer moves.
void PrintPartialTransferList(const QDate& printDate);
// The register of accounts handed into the centre's concentrated sealing account.
void PrintSealedCentralList(const QString& depositBranch, const QDate& printDate);
void PrintPersonalInfoChangeApplication();
