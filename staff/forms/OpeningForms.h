#pragma once

// What the opening windows share: the ratio chosen in a ratio list and the program's connections of the
// import runner.

#include <QString>

#include <optional>

class QComboBox;

// The ratio of a list filled by FillRatioCombo; nothing while "请选择" (index 0) is selected.
std::optional<int> ChosenRatio(const QComboBox* combo);

// Formshots: a unit with both account types and one staff member, on a database in a temporary folder
// made once per run, the global data module while the program lives.
void OpeningFormshotUnit();
