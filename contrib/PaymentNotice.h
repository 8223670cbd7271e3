#pragma once

// The pledge before a payment: is the newest local payment record a timed-out payment still to be
// confirmed ("00CS", zfflag "1")?

// True unless the newest ZLOperSerial_HJ row (by workdatetime) is such a timeout; an empty table has none.
bool NoPendingRemittance();
// The same over ZLOperSerial_BJ.
bool NoPendingSupplementary();
