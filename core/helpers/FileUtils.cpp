/*
 * Caps the unpacked size by a setting, takes file names apart by position, copies a file whole or
 * not at all, and reports a thread's state as a number.
 */
#include "FileUtils.h"

#include "Interaction.h"
#include "Records.h"
#include "ServerIni.h"
#include "TextUtils.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

bool DecompressBz2(const QString& source, const QString& target, QString* error)
{
    bool ok = false;
    const qint64 mb = ReadServerIniValue(QStringLiteral("MaxUnpackedMB"), QStringLiteral("1024")).toLongLong(&ok);
    // A setting outside 1 to 1048576 falls back to 1024 MB. The product is 64-bit, so 2048 becomes
    // 2147483648 bytes without overflow.
    return DecompressBz2(source, target, (ok && mb > 0 && mb <= 1024 * 1024 ? mb : 1024) * 1024 * 1024, error);
}

bool IsBz2Name(const QString& name) { return TrimBlanks(name).right(4).toUpper() == QLatin1String(".BZ2"); }

QString CutExt4(const QString& name)
{
    const QString t = TrimBlanks(name);
    // Cuts four characters whatever they are: "a.bz2" gives "a", and a shorter name gives an empty
    // one.
    return t.left(qMax<qsizetype>(0, t.size() - 4));
}

QString LastPathPart(const QString& path)
{
    const qsizetype p = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return p < 0 ? path : path.mid(p + 1);
}

QString CopyFileReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        // Before the end of the source an empty block means a failed read; cancelling leaves the
        // old target in place.
        if (block.isEmpty() || out.write(block) != block.size()) {
            out.cancelWriting();
            return in.error() != QFile::NoError ? in.errorString() : out.errorString();
        }
    }
    return out.commit() ? QString() : out.errorString();
}

bool OpenAppFile(const QString& name)
{
    return zkw::ui::interaction().openUrl(QUrl::fromLocalFile(QDir(SysInfo.AppPath).filePath(name)));
}

int DownloadThreadState(const QThread* thread)
{
    if (!thread)
        return 3;
    if (thread->isFinished())
        return 2;
    return thread->isRunning() ? 1 : 0;
}
