#pragma once

// The contribution-ratio combo boxes of the business forms.

#include <QString>

class QComboBox;

// Fills the combo for mode "0"/"PrivateBL_by_UnitBL_JB", "PrivateBL_by_UnitBL_BC", "JSTZ_JB", "JSTZ_BC",
// "2" or "3"; any other mode leaves items and state as they were. Disabled combos show the
// information-tip colour.
void FillRatioCombo(const QString& mode, QComboBox* comboBox);
