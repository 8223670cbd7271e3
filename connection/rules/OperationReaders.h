#pragma once

// The reply readers of the catalogue's operations, named after the browser transport's handlers. Each
// writes the operation's answer records and shows its messages; the result is the operation's.

#include "Catalogue.h"

// Unit account operations.
bool wbQueryFRK2(const TransportReply& reply, Transport via);
bool wbUpdateUnitInfo(const TransportReply& reply, Transport via);
bool wbUpdateUnitInfo2(const TransportReply& reply, Transport via);
bool wbUnitDepositNetworkChange(const TransportReply& reply, Transport via);
bool wbUnitCancel(const TransportReply& reply, Transport via);
bool wbUnitOpen(const TransportReply& reply, Transport via);
bool wbSetMasterKey(const TransportReply& reply, Transport via);
bool wbOldCardPopRead(const TransportReply& reply, Transport via);

// Staff operations. The opening splits the browser's reply at "; ".
bool wbConfirmKH(const TransportReply& reply, Transport via);
bool wbKH(const TransportReply& reply, Transport via);
bool wbConfirmZC(const TransportReply& reply, Transport via);
bool wbConfirmZR1(const TransportReply& reply, Transport via);
bool wbSalary(const TransportReply& reply, Transport via);
bool wbJstzSalaryUpdate(const TransportReply& reply, Transport via);
bool wbZGFCQuery(const TransportReply& reply, Transport via);
bool wbCheckVerify(const TransportReply& reply, Transport via);
bool wbMobileMsg(const TransportReply& reply, Transport via);

// Remittance and supplementary payment.
bool wbCheckHBJKTNew(const TransportReply& reply, Transport via);
bool wbGetZLHJInfo(const TransportReply& reply, Transport via);
bool wbGetZLHJInfo_YQ(const TransportReply& reply, Transport via);
bool wbGetZLBJInfo(const TransportReply& reply, Transport via);
bool wbZLHJZF(const TransportReply& reply, Transport via);
bool wbZLHJZF_YQ(const TransportReply& reply, Transport via);
bool wbZLBJZF(const TransportReply& reply, Transport via);
bool wbGetHJZFFlag(const TransportReply& reply, Transport via);
bool wbGetBJZFFlag(const TransportReply& reply, Transport via);
bool wbQueryHBJZHXX(const TransportReply& reply, Transport via);
bool wbHJPZ(const TransportReply& reply, Transport via);
bool wbBJPZ(const TransportReply& reply, Transport via);

// Entrusted debit, ratio change, feedback, base-adjustment results, the deposit cap, dictionaries.
bool wbWTKKSQ(const TransportReply& reply, Transport via);
bool wbWTKKCX(const TransportReply& reply, Transport via);
bool wbWTKKXG(const TransportReply& reply, Transport via);
bool wbWTKKJY(const TransportReply& reply, Transport via);
bool wbBLTZ(const TransportReply& reply, Transport via);
bool wbWTFK(const TransportReply& reply, Transport via);
bool wbQueryJSTZ(const TransportReply& reply, Transport via);
// Also the reader of the cap adjustment after a file upload ("月缴存额上限调整2").
bool wbRCJSTZ(const TransportReply& reply, Transport via);
bool wbQueryYWWD(const TransportReply& reply, Transport via);
bool wbQueryQingsuan(const TransportReply& reply, Transport via);
