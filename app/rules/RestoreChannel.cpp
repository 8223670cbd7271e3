/*
 * Receives short messages from other processes over a Unix socket and hands them to a callback.
 * The constructor tries to listen and, on failure, probes the path before removing it and trying
 * again. Notifiers then drive everything from the event loop: one accepts connections, and each
 * connection gets its own, which reads once and closes. The descriptor fd_ marks whether this
 * object listens at all.
 */
#include "RestoreChannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool addressOf(const QByteArray& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The length must stay below the field's size, so that a zero byte from the memset still ends
    // the path.
    if (path.isEmpty() || size_t(path.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    return true;
}

} // namespace

QString RestoreChannel::pathOf(const QString& name)
{
    // An absolute name is taken as it is; others land in the temporary folder.
    return name.startsWith(u'/') ? name : QDir::tempPath() + u'/' + name;
}

RestoreChannel::RestoreChannel(const QString& name, std::function<void(const QByteArray&)> onMessage,
                               QObject* parent)
    : QObject(parent), path_(pathOf(name)), onMessage_(std::move(onMessage))
{
    if (!listen()) {
        // Another running program keeps the name; only a channel left behind by a crash is taken over.
        if (someoneAnswers())
            return;
        QFile::remove(path_);
        if (!listen())
            return;
    }
    auto* notifier = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { acceptAll(); });
}

RestoreChannel::~RestoreChannel()
{
    // An object that never listened must not remove the path, which may belong to another program.
    if (fd_ < 0)
        return;
    ::close(fd_);
    QFile::remove(path_);
}

// Bound under a private folder beside the name, made the user's only, then moved onto the name, so that
// no one else can reach the socket in between (as a local server with user access does).
bool RestoreChannel::listen()
{
    const QByteArray target = QFile::encodeName(path_);
    // mkdtemp writes the folder's final name into this buffer. It lies beside the target because
    // rename cannot cross file systems.
    QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath() + QStringLiteral("/zkwXXXXXX"));
    if (!::mkdtemp(folder.data()))
        return false;
    const QByteArray bound = folder + "/s";
    sockaddr_un addr;
    sockaddr_un named;
    int fd = -1;
    // The target is never bound, but its length is checked because clients have to connect by it.
    bool ok = addressOf(target, named) && addressOf(bound, addr);
    if (ok) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 50) == 0
            && ::chmod(bound.constData(), S_IRWXU) == 0 && ::rename(bound.constData(), target.constData()) == 0;
    }
    ::unlink(bound.constData());
    ::rmdir(folder.constData());
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

// Connects as a client would and sends nothing; a receiver sees zero bytes in readFrom and calls
// no handler.
bool RestoreChannel::someoneAnswers() const
{
    sockaddr_un addr;
    if (!addressOf(QFile::encodeName(path_), addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (!answers && (errno == EINPROGRESS || errno == EAGAIN)) {
        // A connect still under way gets up to 200 ms. Writability alone also follows a failed
        // connect, so SO_ERROR decides.
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t len = sizeof error;
        answers = ::poll(&p, 1, 200) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
    ::close(fd);
    return answers;
}

void RestoreChannel::acceptAll()
{
    // One activation may stand for several waiting clients; the socket does not block, so
    // accepting goes on until a call fails.
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd, notifier] { readFrom(fd, notifier); });
    }
}

void RestoreChannel::readFrom(int fd, QSocketNotifier* notifier)
{
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // Nothing was lost here, so the connection stays open for the next activation.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // Disabled before the close, so it never watches a closed descriptor whose number may be
    // reused. Deletion is deferred because this runs inside the notifier's own signal.
    notifier->setEnabled(false);
    notifier->deleteLater();
    ::close(fd);
    // One read makes one message, of at most 512 bytes; the rest is discarded with the connection.
    // The end of input or an error calls nothing.
    if (n > 0)
        onMessage_(QByteArray(buffer, int(n)).trimmed());
}
