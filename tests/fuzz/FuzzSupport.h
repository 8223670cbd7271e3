#pragma once

// What the fuzz drivers share: the input as bytes or as a file in a folder of the run's own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace zkwfuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// In memory where the machine has a memory file system: the readers write safely, with a sync per file.
inline QString path(const QString& name)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zkw-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/zkw-fuzz-XXXXXX"));
    return QDir(dir.path()).filePath(name);
}

// Writes the input to the file `name` and returns its path.
inline QString inputFile(const uint8_t* data, size_t size, const QString& name)
{
    const QString file = path(name);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes(data, size)) != qint64(size))
        std::abort();
    return file;
}

// A broken promise of the code under test: the fuzzer reports the input.
inline void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace zkwfuzz
