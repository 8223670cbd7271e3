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

bool WebWTKKSQ();
bool WebWTKKCX();
bool WebWTKKXG();
bool WebWTKKJY();
bool WebBLTZ();
bool WebWTFK();
bool WebRCJSTZ();
bool WebQueryYWWD();
bool WebQueryQingsuan();
