/*
 * Starts the centre's text operations by name. Most functions write a fixed name to the global
 * SysInfo.Op and return the result of RunCurrentOperation unchanged. The names must match the
 * operation tables, such as kStaffOperations, character for character. Request values are not
 * passed along but read from global records, which the caller fills first.
 */
#include "OnlineOperations.h"

#include "BusinessRecords.h"
#include "Catalogue.h"
#include "Records.h"

bool WebRunOp() { return RunCurrentOperation(); }

bool RunOnlineOperation(const QString& name)
{
    // The name stays in SysInfo.Op after the run, so a later WebRunOp without a new name would act
    // on this operation again.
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

bool WebConfirmZR1() { return RunOnlineOperation(QStringLiteral("转入验证1")); }

bool WebSalary(const QString& priAccount, const QString& idcardnum)
{
    // Resets the whole record, so the name and huji of the person asked for before do not linger.
    QrySalary = {};
    QrySalary.priAccount = priAccount;
    QrySalary.idcardnum = idcardnum;
    // wbSalary overwrites this only on an accepted reply; after a refusal the salary still reads
    // "0".
    QrySalary.salary = QStringLiteral("0");
    return RunCurrentOperation();
}

bool WebJstzSalaryUpdate() { return RunOnlineOperation(QStringLiteral("个别员工工资变更")); }
bool WebZGFCQuery() { return RunOnlineOperation(QStringLiteral("职工封存状态查询")); }
bool WebCheckVerify() { return RunOnlineOperation(QStringLiteral("验证实名认证")); }
bool WebMobileMsg() { return RunOnlineOperation(QStringLiteral("手机短信")); }

bool WebCheckHBJKTNew() { return RunOnlineOperation(QStringLiteral("汇补缴开通2")); }
bool WebGetZLHJInfo() { return RunOnlineOperation(QStringLiteral("汇缴核定状态")); }
// Also sends sPriAccount and sYQBJType from ZLHBJInfo, so both must be filled beforehand.
bool WebGetZLHJInfo_YQ() { return RunOnlineOperation(QStringLiteral("缓缴企业汇缴补缴核定状态")); }
bool WebGetZLBJInfo() { return RunOnlineOperation(QStringLiteral("补缴核定状态")); }
// Sets no name: a caller that forgets it would run whichever operation was named last.
bool WebZLHJZF() { return RunCurrentOperation(); }
bool WebZLBJZF() { return RunCurrentOperation(); }
// Asks by the sOperid in ZLHBJInfo, which an accepted order stores there.
bool WebGetHJZFFlag() { return RunOnlineOperation(QStringLiteral("获取汇缴支付结果")); }
bool WebGetBJZFFlag() { return RunOnlineOperation(QStringLiteral("获取补缴支付结果")); }
// A successful answer resets all of ZLHBJInfo before filling it, sOperid included, so anything
// still needed from it must be saved first.
bool WebQueryHBJZHXX() { return RunOnlineOperation(QStringLiteral("获取汇补缴付款银行信息")); }
bool WebHJPZ() { return RunOnlineOperation(QStringLiteral("补打汇缴凭证")); }
bool WebBJPZ() { return RunOnlineOperation(QStringLiteral("补打补缴凭证")); }

bool WebWTKKSQ() { return RunOnlineOperation(QStringLiteral("委托扣款申请")); }
bool WebWTKKCX() { return RunOnlineOperation(QStringLiteral("委托扣款查询")); }
bool WebWTKKXG() { return RunOnlineOperation(QStringLiteral("委托扣款修改")); }
bool WebWTKKJY() { return RunOnlineOperation(QStringLiteral("委托扣款解约")); }
bool WebBLTZ() { return RunOnlineOperation(QStringLiteral("缴存比例变更")); }
bool WebWTFK() { return RunOnlineOperation(QStringLiteral("问题反馈")); }
bool WebRCJSTZ() { return RunOnlineOperation(QStringLiteral("月缴存额上限调整")); }
bool WebQueryYWWD() { return RunOnlineOperation(QStringLiteral("字典刷新_缴存网点")); }
bool WebQueryQingsuan() { return RunOnlineOperation(QStringLiteral("字典刷新_清算行号")); }
