#pragma once

// The payment record lists: the centre-kept copies (remittance, supplementary, deferred-unit; refreshed
// from the centre's download) and the local lists of the unit's own direct-connect payments. Their
// queries with bound filters, the refresh, and the result query that moves a record on the centre's code.

#include <QDate>
#include <QString>

#include "Database.h"

enum class PaymentList { Remittance, Supplementary, Deferred, LocalRemittance, LocalSupplementary };

struct PaymentListInfo {
    QString table;
    QString queryName;   // the data module's list query
    QString opcode;      // the refresh download, empty for the local lists
    QString localFile;   // under the program folder
    QString loadOp;      // the import kind
    QString updateRow;   // SysParam row of the update time
    QString failedText;  // the refresh's failure box
    QString timeLabel;   // the update-time label around the time
};
const PaymentListInfo& ListInfo(PaymentList list);
bool IsCentreList(PaymentList list);
bool IsSupplementaryList(PaymentList list);

struct PaymentFilter {
    QString zhlx;       // the account type's code; empty for all
    QString resultText; // "全部", "成功", "失败"
    QString operid, voucherNum;
    bool useDates = false;
    QDate from, to;
};
// The list's select with the filter's conditions (values bound in `params`), without ordering.
QString PaymentListSql(PaymentList list, const PaymentFilter& filter, zkw::db::Params& params);
// The whole list (no condition but the local remittance list's cut-off), without ordering.
QString PaymentListBaseSql(PaymentList list);
inline const QString kByNewest = QStringLiteral(" order by workdatetime desc");

// The update-time label: the list's text around the trimmed time of its SysParam row.
QString UpdateTimeText(PaymentList list, QString* time = nullptr);
// "更新": the guard, the download and its import in one transaction; on success the update time becomes
// now. Each failure has been told and leaves table and update time as they were.
bool RefreshPaymentList(PaymentList list);

enum class ResultOutcome { NotAsked, Paid, Failed, Pending };
// "业务结果查询" of the row (trace number, account type): asks the centre and moves the record only on its
// code ("0000" paid, "0002" failed, else still to be queried). The row and the supplementary entries
// change in one transaction; a paid payment's payer account is stored after it.
ResultOutcome QueryPaymentResult(PaymentList list, const QString& operid, const QString& zhlx);
// The error box after a failed payment of the remittance and supplementary lists.
QString AgreementFailureText();

// "业务凭证" of a centre list's paid row: the voucher PDF, copied where the user chooses.
void SavePaymentVoucher(PaymentList list, const QString& operid, const QString& zhlx);

// The local remittance list's voucher: ZLHBJInfo filled from the current row of `row` for the print.
void FillRemittanceVoucher(zkw::db::Query& row);
// "补打业务凭证": asks for the trace number and the centre for its voucher data; true when ZLHBJInfo holds it.
bool FetchVoucherByTrace();

// The detail rows of one supplementary payment: the centre's by voucher number (joined with tb02_private,
// whose name it shows), the local ones by trace number (the name shown is the simulated account's, the
// staff member's or the change list's, and the name filter matches that name). Filters as bound values.
QString PaymentDetailSql(bool centre, const QString& key, const QString& account, const QString& name,
                         zkw::db::Params& params);
