#pragma once

// Opening, compacting and date-format routines of the start-up.

#include "Database.h"
#include "FileLock.h"

#include <QString>

// The run lock of a database, on the file beside it (file + ".lock"). Every running copy holds it shared
// for its whole run, from start-up compaction on; compaction and restore replace the file only while they
// hold it alone, so no other copy ever has a replaced file open.
zkw::db::FileLock& DatabaseLock(const QString& databaseFile);

// Why the program cannot work on this database file, in words for the user (which file or folder, what is
// wrong, what to do); empty when it can. The folder must take the lock file and the program's temporary
// files (SQLite's journal, the compaction copy); the file must be a database of this system that opens
// for writing. Changes nothing: the probe file it makes in the folder is removed again.
QString DatabaseFault(const QString& file);
// DatabaseFault for the start, on a thread of its own: when the file has no fault, the connection the
// check opened is kept for the next OpenJetConnection of the same file under the run lock, which then need
// not open (and read the schema of) the file again, as long as the path still names the file it checked (no
// compaction or restore, here or in another copy, replaced it). Any other OpenJetConnection lets it go.
QString CheckDatabaseAhead(const QString& file);

enum class RunLockResult { Held, Cancelled, Unavailable };
// Takes the run lock shared. While another copy holds it alone (compacting or restoring the database) a
// window says so until it is let go or the user cancels; never a wait without a window.
RunLockResult TakeRunLock(const QString& file);

// Opens the database file under the shared run lock; on failure shows the reason and asks the program
// to end.
bool OpenJetConnection(zkw::db::Connection& conn, const QString& file, const QString& user, const QString& password);

enum class CompactResult { Compacted, NotNeeded, InUse, Failed, Cancelled };
// Start-up compaction: only when no other copy runs on the database (the run lock can be had alone) and
// when it pays (free pages at least a quarter of the file). Copies into file + ".tmp" and swaps it in;
// failures are silent and leave the file in use. Ends holding the run lock shared, unless the user
// cancelled the wait for it (Cancelled) or the lock file cannot be opened (Failed).
CompactResult CompactDatabase(const QString& file, const QString& password);

enum class ShortDateResult { AlreadySet, SetForProgram };
// The machine's short date format is left alone: the program formats its own dates "yyyy-MM-dd".
ShortDateResult SetSystemShortDate();
