/*
 * Resolves test folders from environment variables, runs helper programs to completion and reads
 * this process's peak memory from /proc. Failures come back as values a test can compare, not as
 * exceptions.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtGlobal>

namespace zkwtest {

static QString envDir(const char* name, const char* fallback)
{
    // A variable set to an empty string counts as unset and gives the fallback.
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}

QString sourceDir() { return envDir("ZKW_SOURCE_DIR", "."); }
QString appDir() { return envDir("ZKW_APP_DIR", "app"); }
QString buildDir() { return envDir("ZKW_BUILD_DIR", "."); }

QString runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString fixture(const QString& relative)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/") + relative);
}

qint64 peakResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   20480 kB" loses its six-character prefix, splits to 20480 and gives
    // 20 MB.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

bool resetPeakResident()
{
#if defined(__SANITIZE_ADDRESS__)
    return false; // the sanitizer's shadow memory and quarantine are no measure of ours
#endif
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 to clear_refs makes the kernel lower VmHWM to the current resident size.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

TempDir::TempDir() : dir_(QDir::tempPath() + QStringLiteral("/zkwtest-XXXXXX")) {}

} // namespace zkwtest
