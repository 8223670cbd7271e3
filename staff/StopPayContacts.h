#pragma once

// The unit's contact block printed on the stop-payment forms (TJJBXX, kept in SvrInf.ini): its checks
// and its saving.

#include "BusinessRecords.h"

#include <QString>

enum class TJField { None, ParentUnit, Address, PostCode, Contacter, Tel };

struct TStopPayCheck {
    bool ok = true;
    // Empty when the refusal has already been shown (the illegal-character check shows its own).
    QString message;
    TJField field = TJField::None;
};

// The checks of "确定" in order; the first failure is returned. Runs CheckIllegalChars last, which shows
// its own messages.
TStopPayCheck CheckStopPayContacts(const TTJJBXX& contacts);
// Writes the five texts as given to SvrInf.ini and then to TJJBXX. False, with the file and TJJBXX
// untouched, when a text holds a line break (it would add keys to the file); false too when the file
// could not be written.
bool SaveStopPayContacts(const TTJJBXX& contacts);
