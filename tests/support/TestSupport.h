#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zkwtest {

// The source tree (for fixtures) and the runnable program folder, as given by CTest.
QString sourceDir();
QString appDir();
QString buildDir();

// A path of a fixture file under tests/.
QString fixture(const QString& relative);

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
