/*
 * Builds the strip as nested widgets: the title label lies in a layout inside the picture label,
 * which itself fills the panel, so the stacking needs no manual positions.
 */
#include "HeaderStrip.h"

#include <QHBoxLayout>
#include <QSizePolicy>
#include <QWidget>

THeaderStrip MakeHeaderStrip(QWidget* parent)
{
    THeaderStrip h;
    h.Pnl_Top = new QWidget(parent);
    h.Pnl_Top->setObjectName(QStringLiteral("Pnl_Top"));
    h.Pnl_Top->setFixedHeight(64);
    auto* top = new QHBoxLayout(h.Pnl_Top);
    top->setContentsMargins(0, 0, 0, 0);
    h.Image3 = MakeLabel(QStringLiteral("Image3"), QString(), h.Pnl_Top);
    h.Image3->setScaledContents(true);
    // Ignored keeps the picture's own size out of the layout, so a large picture cannot stretch
    // the strip.
    h.Image3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    top->addWidget(h.Image3);
    auto* overTop = new QHBoxLayout(h.Image3);
    overTop->setContentsMargins(0, 0, 0, 0);
    h.ImageHeadTitle = MakeLabel(QStringLiteral("ImageHeadTitle"), QString(), h.Image3);
    overTop->addWidget(h.ImageHeadTitle);
    overTop->addStretch();
    return h;
}
