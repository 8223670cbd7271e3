#pragma once

// The paper documents of the annual base adjustment: the list of the adjusted staff, the schedule to
// the remittance slip and the credit-worthy enterprise declaration.

// Fills RptJSTZQC, the list's header, for the fund of RptInfo.IsJBZkw.
void FillBaseAdjustmentListHeader();
// The adjusted staff in the normal state; nothing is shown when there are none.
void PrintBaseAdjustmentList();
void PrintRemittanceSlipSchedule();
// Stops with "没有记录！" at the first of the unit, unit-basic and information tables that is empty.
void PrintCreditDepositDeclaration();
