#pragma once

// The monthly change lists (paper and direct-connect, either fund) and the direct-connect
// supplementary-payment list. The callers build the rows into RptInfo.RptGrid and the totals into
// RptInfo; these routines carry them into the templates.

#include <QDate>
#include <QString>

void PrintRemittanceChangeList(const QDate& printDate);
void PrintSupplementaryRemittanceChangeList(const QDate& printDate);
void PrintRemittanceChangeListDirect(const QDate& printDate);
void PrintSupplementaryRemittanceChangeListDirect(const QDate& printDate);
void PrintSupplementaryPaymentListDirect(const QDate& printDate);

// The short name of a decrease code: "4" 销户, "5" 转出, "6" 封存, another code "未知类型（c）", empty for empty.
QString ChangeKindName(const QString& code);
QString ChangeKindNameBC(const QString& code);
