#pragma once

#include "FormParts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

// Enter in a field of the chain moves the focus to the field named after it and never presses a button;
// true when the key was taken.
inline bool EnterMovesOn(QWidget* form, QObject* watched, QEvent* event, const QList<QPair<QString, QString>>& next)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (const auto& [from, to] : next)
        if (watched->objectName() == from) {
            FocusNamed(form, to);
            return true;
        }
    return false;
}
