/*
 * Supplies the contents of a stop dialog, takes its submission and prepares the pending-close
 * application for printing. Everything passes through the shared record Out: OpenStopParams clears
 * the date and the reason text, SubmitStopParams fills them, and the print reads the chosen reason
 * code from there. The caption decides whether a reason is required.
 */
#include "StopParams.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "Messages.h"
#include "PersonalReprints.h"
#include "Records.h"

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
    // Out.issjxg at "1" hides the question even for a pending close, and is set back to "0" so
    // that it works for one opening only.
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
    // Item 0 is the prompt, so a real reason exists only when the list has more than one item;
    // index 1 is then the first.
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
    const PersonLists p = PersonListsOfOut();
    const int rows = FillFundRows(p, basic, {QStringLiteral("pri_account"), QStringLiteral("name"), QStringLiteral("idno"),
                                             QStringLiteral("TJReason")},
                                  [&p](int i, int) {
                                      // Each person gets the same reason, the one submitted last.
                                      return QStringList{p.accounts.value(i), p.names.value(i), p.ids.value(i), Out.DXHTJReason};
                                  });
    // The rows are counted per fund, so one application can be refused while the other prints.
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
