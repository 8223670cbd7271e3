#pragma once

// What the fuzz drivers share: the input as bytes or as a file in a folder of the run's own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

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

// An input in parts mode: a first byte 'P', then the parts separated by lines "--part--". Mutating the
// parts of a package, rather than its compressed bytes, reaches the XML readers behind the zip.
inline std::optional<QList<QByteArray>> partsOf(const QByteArray& input)
{
    if (!input.startsWith('P'))
        return std::nullopt;
    QList<QByteArray> parts;
    qsizetype from = 1;
    for (qsizetype at; (at = input.indexOf("\n--part--\n", from)) >= 0; from = at + 10)
        parts.append(input.mid(from, at - from));
    parts.append(input.mid(from));
    return parts;
}

// A zip package of the named parts, stored without compression.
inline QByteArray storedZip(const QList<std::pair<const char*, QByteArray>>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip)
        std::abort();
    zip_source_keep(buffer);
    for (const auto& [name, data] : parts) {
        zip_source_t* part = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = part ? zip_file_add(zip, name, part, ZIP_FL_OVERWRITE) : -1;
        if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
            std::abort();
    }
    QByteArray out;
    zip_stat_t st;
    if (zip_close(zip) != 0 || zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0)
        std::abort();
    out.resize(qsizetype(st.size));
    if (zip_source_read(buffer, out.data(), st.size) != zip_int64_t(st.size))
        std::abort();
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

// A broken promise of the code under test: the fuzzer reports the input.
inline void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace zkwfuzz
