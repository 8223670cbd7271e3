#pragma once

// Opening, compacting and date-format routines of the start-up.

#include "Database.h"

#include <QString>

// Opens the database file; on failure shows the reason and asks the program to end.
bool OpenJetConnection(zkw::db::Connection& conn, const QString& file, const QString& user, const QString& password);

// Compacts the database into a copy and swaps it in; failures are silent and leave the file in use.
void CompactDatabase(const QString& file, const QString& password);

enum class ShortDateResult { AlreadySet, SetForProgram };
// The machine's short date format is left alone: the program formats its own dates "yyyy-MM-dd".
ShortDateResult SetSystemShortDate();
