#include "OnlineOperations.h"

#include "BusinessRecords.h"
#include "Catalogue.h"
#include "Records.h"

bool WebRunOp() { return RunCurrentOperation(); }

bool RunOnlineOperation(const QString& name)
{
    SysInfo.Op = name;
    return RunCurrentOperation();
}

bool WebQueryFRK2() { return RunOnlineOperation(QStringLiteral("法人库单位信息获取")); }
bool WebUpdateUnitInfo() { return RunOnlineOperation(QStringLiteral("单位修改")); }
bool WebUpdateUnitInfo2() { return RunOnlineOperation(QStringLiteral("单位修改_新")); }
bool WebUnitDepositNetworkChange() { return RunOnlineOperation(QStringLiteral("单位缴存网点变更")); }
bool WebUnitCancel() { return RunOnlineOperation(QStringLiteral("单位账户销户")); }
bool WebUnitOpen() { return RunOnlineOperation(QStringLiteral("单位补充账户设立")); }
bool WebSetMasterKey() { return RunOnlineOperation(QStringLiteral("设置主卡")); }

bool WebOldCardPopRead()
{
    OldCardPopRead = {};
    return RunOnlineOperation(QStringLiteral("记录单位弹屏提示阅读"));
}

bool WebWTKKSQ() { return RunOnlineOperation(QStringLiteral("委托扣款申请")); }
bool WebWTKKCX() { return RunOnlineOperation(QStringLiteral("委托扣款查询")); }
bool WebWTKKXG() { return RunOnlineOperation(QStringLiteral("委托扣款修改")); }
bool WebWTKKJY() { return RunOnlineOperation(QStringLiteral("委托扣款解约")); }
bool WebBLTZ() { return RunOnlineOperation(QStringLiteral("缴存比例变更")); }
bool WebWTFK() { return RunOnlineOperation(QStringLiteral("问题反馈")); }
bool WebRCJSTZ() { return RunOnlineOperation(QStringLiteral("月缴存额上限调整")); }
bool WebQueryYWWD() { return RunOnlineOperation(QStringLiteral("字典刷新_缴存网点")); }
bool WebQueryQingsuan() { return RunOnlineOperation(QStringLiteral("字典刷新_清算行号")); }
