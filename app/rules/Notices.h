#pragma once

// What the notice and prompt forms ask of the rules: the old-card notice's receipt, the new-user guide's
// flag and the download of the staff still registered with 15-digit ID numbers.

#include <QString>

// Tells the centre the old-card notice was read; unless it answers "1" the notice is marked read here
// (SysParam), so that it is not shown again.
void ConfirmOldCardNotice();
// The new-user guide has been seen (SysParam YHYD_FLAG).
void SaveGuideClicked();
// Downloads the staff list with 15-digit ID numbers and puts it at `target` (replaced only when the copy
// is complete); tells the user how it went.
void SaveFifteenIdList(const QString& target);
