#pragma once

// What the payment form's print commands prepare: the direct-connect slip's figures (RptHJS), the month's
// change list from the centre and the supplementary-payment list, into RptInfo. Prints read no widget.

#include <QDate>
#include <QString>

class TStringGrid;

// The centre's change list of month "yyyymm" downloaded: the local file, or empty after
// "下载变更清册数据失败！".
QString DownloadChangeList(const QString& month);

// RptHJS for the slip of the account type: a remittance of `month` (last month's figures, the month's
// increases and decreases from the centre's summary) or the supplementary entries up to `payDate`. False
// after its message.
bool PrepareSlipFigures(bool basic, bool remittance, const QString& month, const QDate& payDate);

// The change list of `month` for the fund, laid out in grid (RptInfo.RptGrid) with its counts. False after
// its message (download, a bad line, no change).
bool PrepareChangeList(bool basic, const QString& month, TStringGrid* grid);

// The direct-connect supplementary entries not sent yet, from the basic account's last payment to
// `payDate`, into grid with their sum. False after its message, or silently when no payment date is known
// or the user declines the reason question.
bool PrepareSupplementaryList(bool basic, const QDate& payDate, TStringGrid* grid);
