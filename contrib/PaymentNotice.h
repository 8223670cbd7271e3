#pragma once

// The pledge before a payment: is the newest local payment record a timed-out payment still to be
// confirmed ("00CS", zfflag "1")? Such records are kept here for orders that went out without an answer.

#include <QString>

// True unless the newest ZLOperSerial_HJ row (by workdatetime) is such a timeout; an empty table has none.
bool NoPendingRemittance();
// The same over ZLOperSerial_BJ.
bool NoPendingSupplementary();

// The warning of the pledge about such a timeout; also the refusal of a second order it stands in the way of.
inline const QString kPendingTimeoutText =
    QStringLiteral("单位有未确认的“交易超时”状态业务，为避免重复扣款，请向缴费银行确认是否已发生扣款。\n"
                   "请至“直联业务管理”-“直联汇缴管理”或“直联补缴管理”，选中该条记录，点击“业务结果查询”获取支付结果。");

// The order of ZLHBJInfo went out and no answer came: it is kept as a timeout to be queried (result "00CS",
// zfflag "1") in ZLOperSerial_HJ (remittance, with its month) or ZLOperSerial_BJ (supplementary payment).
void KeepUnknownOrder();
// A timeout of the account type still to be queried stands in the way of another order: for a remittance one
// of that month, for a supplementary payment any.
bool PendingOrderBlocks(bool supplementary, const QString& zhlx, const QString& month);
// A payment result of the centre's record ("2" paid, "3" failed) settles the local timeouts it stands for:
// the remittance's of its account type and month, the supplementary payment's of its account type.
void SettlePendingOrders(bool supplementary, const QString& zhlx, const QString& month, const QString& zfflag);
