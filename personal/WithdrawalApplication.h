#pragma once

// A staff member's withdrawal prepared for the counter: the reason and date checked into TQ, the
// application stored, the certificate and application printed from TQ.

#include "OpeningRules.h"

#include <QDate>
#include <QString>
#include <QStringList>

// A blank item, then "(code)text" of every withdrawal reason.
QStringList WithdrawalReasonItems();
// The input check before a save or a print: TQ filled from the reason and the date; a blank reason is
// refused with "请选择提取原因！" naming the reason list.
CheckResult CheckWithdrawal(const QString& reasonItem, const QDate& date);
// "保存": the application and its audit row under one new id in one transaction, with the message of
// the outcome; false when nothing was stored.
bool SaveWithdrawal();
