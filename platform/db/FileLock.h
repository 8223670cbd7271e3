#pragma once

// An advisory lock (flock) on a file beside a database: every user of the database holds it shared,
// whoever replaces the database file holds it alone.

#include <QString>

namespace zkw::db {

class FileLock {
public:
    enum class Mode { None, Shared, Exclusive };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Lets go of the lock held on another file.
    void setPath(const QString& path);
    QString path() const { return path_; }
    Mode mode() const { return mode_; }

    // Waits until the lock is had shared; false when the lock file cannot be made (mode 0600) or opened.
    bool lockShared();
    // The lock shared without waiting; false when another holds it alone or the file cannot be opened
    // (then fileOpen() is false and errorNumber() tells why).
    bool tryLockShared();
    // The lock alone, only when no one else holds it; never waits. flock lets go of a held lock before it
    // tries the other kind, so a caller holding it shared must not have the database open: on a refusal
    // the shared lock is taken again when that needs no wait; else mode() is None and the caller waits.
    bool tryLockExclusive();
    void unlock();
    // Opens (making it when missing) the lock file without locking; false when it cannot be opened.
    bool openFile();
    bool fileOpen() const { return fd_ >= 0; }
    int errorNumber() const { return errno_; }

private:

    QString path_;
    int fd_ = -1;
    int errno_ = 0;
    Mode mode_ = Mode::None;
};

} // namespace zkw::db
