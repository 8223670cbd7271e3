#pragma once

// The stop parameters ("待销户停缴", "修改时间"): the operation date and, for a pending-close stop, the stop
// reason, handed back in Out; an empty Out.Date means the user left without submitting.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// "请选择原因", then "(code)text" of every stop reason.
QStringList StopReasonItems();
bool AsksStopReason(const QString& caption);

// What the dialog shows each time it opens; Out.issjxg is used up, Out.Date and Out.ZY emptied.
struct StopParamsShown {
    bool questionVisible = true;
    QString question;
    QStringList reasons;
    bool reasonLocked = false; // direct-connect with the pending-close permission: the first reason, fixed
    int reasonIndex = 0;
};
// Without a reason to ask for there is no question either.
StopParamsShown OpenStopParams(const QString& caption);

// "提交": Out.Date and Out.ZY set; true when the dialog closes (a reason chosen, or none asked).
bool SubmitStopParams(const QString& caption, const QDate& date, const QString& reasonItem);

// The hidden "基本申请表"/"补充申请表": the Out lists of that fund as the print's row grid with the reason,
// then the print, given the date; false with "没有相关记录！不需要打印！" when the fund has nobody.
bool PrintPendingCloseApplication(bool basic, const QDate& date);

// The print routines of the personal prints, filled by the issue that builds them.
struct PersonalPrintHooksT {
    std::function<void(const QDate& date)> printStopPaymentPendingClose;
};
PersonalPrintHooksT& PersonalPrintHooks();
