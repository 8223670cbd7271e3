#pragma once

// The sealing-status query of one staff member: by fund account or by ID number, basic or supplementary
// account. The centre's answer is shown by the operation's reply reading.

#include <QString>
#include <QStringList>

struct TSealingInput {
    QString account;  // as typed
    QString idNumber; // as typed
    QString cardType; // code of the chosen card type
    bool basic = true;
};

struct TSealingCheck {
    enum class Field { None, Account, IdNumber };
    QString message; // empty: passed
    Field field = Field::None;
    bool ok() const { return message.isEmpty(); }
};

// The card types offered: the CodeList216 items of the codes "01A" and "04M".
QStringList SealingCardTypes();

// The checks in the form's order; the first refusal.
TSealingCheck CheckSealingQuery(const TSealingInput& in);

// ZGFCQuery zero-filled and filled: by account when one is typed, else by ID number (15 characters
// widened to 18 whatever the card type).
void FillSealingQuery(const TSealingInput& in);

// The checks, then the operation "职工封存状态查询" when they pass; its outcome is shown by the reply
// reading. The refusal of the checks is returned for the form to show; nothing is sent then.
TSealingCheck RunSealingQuery(const TSealingInput& in);
