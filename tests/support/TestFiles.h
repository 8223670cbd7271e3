#pragma once

// Small file helpers of the download tests: data compressed as the centre sends it, files read whole.
// Link BZip2::BZip2.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <bzlib.h>

namespace zkwtest {

// bzip2 with block size 900 kB; empty when the library refuses.
inline QByteArray bzip2(const QByteArray& text)
{
    QByteArray out(int(text.size() + text.size() / 100 + 600), Qt::Uninitialized);
    auto length = unsigned(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(text.constData()), unsigned(text.size()), 9, 0,
                                 0) != BZ_OK)
        return {};
    out.truncate(int(length));
    return out;
}

// The file's bytes; "<missing>" when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace zkwtest
