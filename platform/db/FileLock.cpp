/*
 * Takes flock locks through a single descriptor, opened on first need and kept until unlock() or a
 * change of path closes it. The lock calls share that descriptor, so asking for another kind
 * converts the held lock instead of adding a second. mode_ records the kind last obtained, and
 * asking for it again returns without a system call.
 */
#include "FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zkw::db {

namespace {

int flockRetrying(int fd, int op)
{
    int rc;
    do {
        // A signal can interrupt a waiting flock; without the retry, lockShared() would report
        // that as a failure.
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

FileLock::~FileLock() { unlock(); }

void FileLock::setPath(const QString& path)
{
    if (path == path_)
        return;
    unlock();
    path_ = path;
}

bool FileLock::openFile()
{
    if (fd_ >= 0)
        return true;
    if (path_.isEmpty())
        return false;
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Only opening sets this: after a refused flock it stays 0 while fd_ is open.
    errno_ = fd_ >= 0 ? 0 : errno;
    return fd_ >= 0;
}

bool FileLock::lockShared()
{
    if (mode_ == Mode::Shared)
        return true;
    if (!openFile() || flockRetrying(fd_, LOCK_SH) != 0)
        return false;
    mode_ = Mode::Shared;
    return true;
}

bool FileLock::tryLockShared()
{
    if (mode_ == Mode::Shared)
        return true;
    if (!openFile() || flockRetrying(fd_, LOCK_SH | LOCK_NB) != 0)
        return false;
    mode_ = Mode::Shared;
    return true;
}

bool FileLock::tryLockExclusive()
{
    if (mode_ == Mode::Exclusive)
        return true;
    if (!openFile())
        return false;
    if (flockRetrying(fd_, LOCK_EX | LOCK_NB) == 0) {
        mode_ = Mode::Exclusive;
        return true;
    }
    if (mode_ == Mode::Shared) {
        mode_ = Mode::None; // the failed conversion may have let go of it
        // The result is dropped because mode_ already tells it: Shared if retaken, None otherwise.
        tryLockShared();
    }
    return false;
}

void FileLock::unlock()
{
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor lets go of the lock
        fd_ = -1;
    }
    mode_ = Mode::None;
}

} // namespace zkw::db
