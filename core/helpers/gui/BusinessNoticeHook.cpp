/*
 * Keeps the hook in a function-local static, created empty on first use, so that the installer and
 * the callers share one object.
 */
#include "BusinessNoticeHook.h"

std::function<bool(int)>& BusinessNoticeHook()
{
    static std::function<bool(int)> hook;
    return hook;
}

bool RunBusinessNotice(int noticeId)
{
    const auto& hook = BusinessNoticeHook();
    return hook && hook(noticeId);
}
