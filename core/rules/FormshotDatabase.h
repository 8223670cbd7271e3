#pragma once

// The database formshots show forms on: the template tables, upgraded, in a folder kept for the run.

#include <QString>

// The path of a new upgraded database file in a temporary folder that lives as long as the program.
QString MakeFormshotDatabase();
