#pragma once

// What the start benches share: a program folder copied from the built one, one start of the program as
// a process of its own timed to the line it prints at a given point, and the median of the starts.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace zkwbench {

inline void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyFolder(fi.filePath(), to + u'/' + fi.fileName());
        else
            QFile::copy(fi.filePath(), to + u'/' + fi.fileName());
    }
}

// Seconds from starting `program` to the first output containing `marker`; -1 when it never came. The
// program runs offscreen with its runtime folder in `folder`.
inline double secondsToMarker(const QString& program, const QStringList& args, const QString& folder,
                              const QByteArray& marker)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(program, args);
    double seconds = -1;
    QByteArray out;
    while (child.waitForReadyRead(30000)) {
        out += child.readAll();
        if (out.contains(marker)) {
            seconds = timer.nsecsElapsed() / 1e9;
            break;
        }
    }
    child.waitForFinished(30000);
    return seconds;
}

// The runtime folder the starts use, private to the user as Qt wants it.
inline void makeRuntimeFolder(const QString& folder)
{
    const QString runtime = folder + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs the benchmark's iterations, each a start timed by `start`, and keeps the times.
template <typename Start> void timeStarts(benchmark::State& state, Start start, std::vector<double>& times)
{
    for (auto _ : state) {
        const double s = start();
        if (s < 0) {
            state.SkipWithError("the start never got there");
            return;
        }
        state.SetIterationTime(s);
        times.push_back(s);
    }
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace zkwbench
