#include "StopParams.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "Messages.h"
#include "Records.h"
#include "StringGrid.h"

#include <memory>

namespace {

const QString kPendingClose = QStringLiteral("待销户停缴");

} // namespace

QStringList StopReasonItems()
{
    QStringList items{QStringLiteral("请选择原因")};
    for (const QString& item : CodeList913)
        if (!CodeOf(item).isEmpty())
            items << u'(' + CodeOf(item) + u')' + TextOf(item);
    return items;
}

bool AsksStopReason(const QString& caption) { return caption.contains(kPendingClose); }

StopParamsShown OpenStopParams(const QString& caption)
{
    StopParamsShown s;
    if (Out.issjxg == QLatin1String("1") || !AsksStopReason(caption)) {
        s.questionVisible = false;
        if (Out.issjxg == QLatin1String("1"))
            Out.issjxg = QStringLiteral("0");
    } else {
        s.question = QStringLiteral("将下方列表中的人员全部待销户停缴，确定吗？");
    }
    Out.Date.clear();
    Out.ZY.clear();
    s.reasons = StopReasonItems();
    if (SysInfo.isConn && SysInfo.isDXHTJZL && s.reasons.size() > 1) {
        s.reasonIndex = 1;
        s.reasonLocked = true;
    }
    return s;
}

bool SubmitStopParams(const QString& caption, const QDate& date, const QString& reasonItem)
{
    Out.Date = date.toString(QStringLiteral("yyyyMMdd"));
    Out.ZY = QStringLiteral("销户");
    if (!AsksStopReason(caption))
        return true;
    if (reasonItem.isEmpty() || reasonItem == QStringLiteral("请选择原因")) {
        ShowInfo(QStringLiteral("请选择停缴原因！"));
        return false;
    }
    Out.DXHTJReason = CodeOf(reasonItem);
    return true;
}

bool PrintPendingCloseApplication(bool basic, const QDate& date)
{
    static std::unique_ptr<TStringGrid> grid;
    grid = std::make_unique<TStringGrid>();
    const QStringList names = Out.DXH_Names.split(u';');
    const QStringList accounts = Out.DXH_Accounts.split(u';');
    const QStringList ids = Out.DXH_IDNos.split(u';');
    const QStringList types = Out.DXH_ZHLX.split(u';');
    const QString wanted = basic ? QStringLiteral("10") : QStringLiteral("20");
    const QStringList headers = {QStringLiteral("pri_account"), QStringLiteral("name"), QStringLiteral("idno"), QStringLiteral("TJReason")};
    grid->setSize(int(headers.size()) + 1, 1);
    for (int c = 0; c < headers.size(); ++c)
        grid->setCell(c + 1, 0, headers[c]);
    int rows = 0;
    for (int i = 0; i < types.size(); ++i) {
        if (types[i].trimmed() != wanted)
            continue;
        ++rows;
        grid->setSize(grid->ColCount(), rows + 1);
        const QString cells[] = {QString::number(rows), accounts.value(i), names.value(i), ids.value(i), Out.DXHTJReason};
        for (int c = 0; c < 5; ++c)
            grid->setCell(c, rows, cells[c]);
    }
    RptInfo.IsJBZkw = basic;
    RptInfo.RptGrid = grid.get();
    RptInfo.TotalRecord = rows;
    RptInfo.TotalNum = (rows + 9) / 10;
    RptInfo.NowNum = 1;
    if (rows == 0) {
        ShowInfo(QStringLiteral("没有相关记录！不需要打印！"));
        return false;
    }
    if (PersonalPrintHooks().printStopPaymentPendingClose)
        PersonalPrintHooks().printStopPaymentPendingClose(date);
    return true;
}

PersonalPrintHooksT& PersonalPrintHooks()
{
    static PersonalPrintHooksT hooks;
    return hooks;
}
