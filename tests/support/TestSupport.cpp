#include "TestSupport.h"

#include <QDir>
#include <QtGlobal>

namespace zkwtest {

static QString envDir(const char* name, const char* fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}

QString sourceDir() { return envDir("ZKW_SOURCE_DIR", "."); }
QString appDir() { return envDir("ZKW_APP_DIR", "app"); }
QString buildDir() { return envDir("ZKW_BUILD_DIR", "."); }

QString fixture(const QString& relative)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/") + relative);
}

TempDir::TempDir() : dir_(QDir::tempPath() + QStringLiteral("/zkwtest-XXXXXX")) {}

} // namespace zkwtest
