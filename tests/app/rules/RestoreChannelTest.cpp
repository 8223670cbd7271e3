/*
 * A client socket connects by name, sends bytes and then pumps the event loop until the channel's
 * handler has appended them to a list that the test reads. The same test covers the socket file
 * from start to end: its permissions, a leftover at the same path, and its removal when the
 * channel is destroyed. The QCoreApplication has to exist before the channels, since delivery
 * depends on its event loop.
 */
#include "RestoreChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString channelName(const char* what)
{
    // The process id keeps two test runs at the same time from meeting on one socket name.
    return QStringLiteral("ZkwRestoreTest-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(what));
}

// Sends `text` from a local-socket client, as another copy of the program would, and waits for `got`.
bool sendAndWait(const QString& name, const QByteArray& text, const QList<QByteArray>& got, int count)
{
    QLocalSocket other;
    other.connectToServer(name);
    if (!other.waitForConnected(1000))
        return false;
    other.write(text);
    other.flush();
    QElapsedTimer t;
    t.start();
    // The handler runs in this thread, so sleeping here would block it. `count` is the total
    // expected in the list, not the number added by this call.
    while (got.size() < count && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return got.size() == count;
}

} // namespace

TEST(RestoreChannel, TakesEachConnectionsTextTrimmedUserOnlyAndLeavesNoSocketBehind)
{
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    const QString name = channelName("a");
    QList<QByteArray> got;
    QString path;
    {
        RestoreChannel channel(name, [&got](const QByteArray& m) { got << m; });
        ASSERT_TRUE(channel.listening());
        path = channel.path();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        // Masking with 0777 drops the file type bits, leaving only the permissions: 0700 is the
        // owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        ASSERT_TRUE(sendAndWait(name, "5120\n", got, 1));
        ASSERT_TRUE(sendAndWait(name, "other", got, 2));
        EXPECT_EQ(got, (QList<QByteArray>{"5120", "other"}));

        // A socket file left by a crashed copy, nobody answering: the next start takes the name over.
        RestoreChannel* later = nullptr;
        {
            RestoreChannel crashed(name + QStringLiteral("-stale"), [](const QByteArray&) {});
            ASSERT_TRUE(crashed.listening());
        }
        // The first channel has been destroyed by now, so a plain file is put at its path to play
        // the leftover.
        QFile stale(RestoreChannel::pathOf(name + QStringLiteral("-stale")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        QList<QByteArray> gotLater;
        later = new RestoreChannel(name + QStringLiteral("-stale"), [&gotLater](const QByteArray& m) { gotLater << m; });
        EXPECT_TRUE(later->listening());
        EXPECT_TRUE(sendAndWait(name + QStringLiteral("-stale"), "5120", gotLater, 1));
        // The handler holds a reference to gotLater, so the channel goes before that list does.
        delete later;
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(RestoreChannel::pathOf(name + QStringLiteral("-stale"))));
}
