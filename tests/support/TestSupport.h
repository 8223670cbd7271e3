#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zkwtest {

// The source tree (for fixtures) and the runnable program folder, as given by CTest.
QString sourceDir();
QString appDir();
QString buildDir();

// A path of a fixture file under tests/.
QString fixture(const QString& relative);

// Runs a program to its end (a minute at most): its standard output, or "<program failed: …>".
QString runProgram(const QString& program, const QStringList& args);

// The peak resident size of this process in MB since the last resetPeakResident() (or its start); -1 where
// the system does not tell. resetPeakResident() is false where the peak cannot be reset or means nothing (under sanitizers): callers
// then leave out only the memory assertion.
qint64 peakResidentMb();
bool resetPeakResident();

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace zkwtest
