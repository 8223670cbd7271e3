#pragma once

// The unit's basic data and its two fund accounts as last downloaded, as the account view shows them:
// each value as text, codes as their texts.

#include <QString>

struct UnitBasicFigures {
    QString account, name, address, telephone, postCode, connector, legalStatus, economicType, affiliation,
        unitNature, depositBranch, orgCode;
};

struct UnitFundFigures {
    bool present = false; // the unit has an account of this type
    QString account, state, totalWorkers, payWorkers, lastPayMonth, lastPayAmount, lastPayWorkers, openDate,
        closeDate, firstPayMonth, unitRatio, personRatio;
    // The row "是否微调": shown unless the flag is "2" or "0"; "是" for "1", else the flag itself.
    bool adjustShown = false;
    QString adjust;
};

struct UnitAccountFigures {
    UnitBasicFigures basic;
    UnitFundFigures fund;          // basic fund account
    UnitFundFigures supplementary; // supplementary fund account
};

UnitAccountFigures LoadUnitAccountFigures();
// The "是否微调" row of a fund page for the trimmed flag.
void SetFineTuneRow(UnitFundFigures& figures, const QString& wtFlag);
