#pragma once

#include <QString>

// A refused entry: the message and the object name of the field that gets the focus (none when empty).
struct FieldRefusal {
    QString message;
    QString field;
};
