#pragma once

// The entry routines of the centre's text operations: each names its operation in SysInfo.Op (the
// caller does for WebRunOp), runs it on the transport the settings choose and returns the reader's
// result; the answer is in the operation's records. The routines show no messages of their own.

#include <QString>

// Runs the operation the caller named in SysInfo.Op.
bool WebRunOp();
// Names `name` in SysInfo.Op and runs it ("基本调基结果", "补充调基结果").
bool RunOnlineOperation(const QString& name);

bool WebQueryFRK2();
// Reads the global UnitInfo.
bool WebUpdateUnitInfo();
bool WebUpdateUnitInfo2();
bool WebUnitDepositNetworkChange();
bool WebUnitCancel();
bool WebUnitOpen();
bool WebSetMasterKey();
// Clears OldCardPopRead first.
bool WebOldCardPopRead();

// Staff operations. "账户设立验证", "账户设立" and "转出验证" run through WebRunOp.
bool WebConfirmZR1();
// Clears QrySalary and fills its request from the arguments (salary "0"), then runs the operation the
// caller named ("工资").
bool WebSalary(const QString& priAccount, const QString& idcardnum);
bool WebJstzSalaryUpdate();
bool WebZGFCQuery();
bool WebCheckVerify();
bool WebMobileMsg();

// Remittance and supplementary payment. WebZLHJZF ("汇缴支付", "缓缴企业汇缴补缴支付") and WebZLBJZF
// ("补缴支付") run the order the caller named; each asks for the PIN.
bool WebCheckHBJKTNew();
bool WebGetZLHJInfo();
bool WebGetZLHJInfo_YQ();
bool WebGetZLBJInfo();
bool WebZLHJZF();
bool WebZLBJZF();
// The last payment order went out and no answer came: its outcome is known only from the payment result.
bool LastOrderUnanswered();
bool WebGetHJZFFlag();
bool WebGetBJZFFlag();
bool WebQueryHBJZHXX();
bool WebHJPZ();
bool WebBJPZ();

bool WebWTKKSQ();
bool WebWTKKCX();
bool WebWTKKXG();
bool WebWTKKJY();
bool WebBLTZ();
bool WebWTFK();
bool WebRCJSTZ();
bool WebQueryYWWD();
bool WebQueryQingsuan();
