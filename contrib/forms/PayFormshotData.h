#pragma once

// The payment windows' fixture for formshots: a copy of the program's template database with a unit, a
// stored payer account and a few payment records, the global DM while the owning form lives.

#include <QObject>

class QWidget;

// Parents itself to `form`, so that the database goes after the form has let go of its lists.
void AttachPayFormshotData(QWidget* form);
// Made before the form (whose constructor may read the database); attach it afterwards.
QObject* MakePayFormshotData();
