#pragma once

#include "FormParts.h"

// The header strip of the main and sign-in windows: Pnl_Top, 64 px high, the header picture Image3
// filling it and the title picture ImageHeadTitle on it at the left.
struct THeaderStrip {
    QWidget* Pnl_Top;
    QLabel* Image3;
    QLabel* ImageHeadTitle;
};
THeaderStrip MakeHeaderStrip(QWidget* parent);
