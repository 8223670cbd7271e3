#pragma once

// The two paper registrations of unit account business handed in at the counter: the change of the
// deposit branch (from ZHBG) and the closing of the account (from XH). Fields left empty print as
// empty boxes.

void PrintBranchChangeRegistration();
void PrintAccountClosingRegistration();
