#pragma once

// The payment operations as the rest of the system reaches them: the local lookups their readers make
// (account opening date, bank of a clearing code) and the menu's opening check ("汇补缴开通2").
// The program installs them at start; tests install them where they run those paths.
void InstallPaymentHooks();
