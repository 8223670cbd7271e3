#pragma once

// The terms of a business, accepted before its form opens. Their window lives with the program's shell,
// which installs it at start; business windows reach it through here, tests record it.

#include <functional>

std::function<bool(int noticeId)>& BusinessNoticeHook();
// Shows the terms of the business; true when accepted. None installed gives False: the business stops.
bool RunBusinessNotice(int noticeId);
