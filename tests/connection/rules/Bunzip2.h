#pragma once

// The uploaded body as the centre unpacks it (bodies of up to 1 MiB).

#include <QByteArray>

#include <bzlib.h>

namespace zkwtest {

inline QByteArray bunzip2(const QByteArray& data)
{
    QByteArray out(1 << 20, Qt::Uninitialized);
    auto length = unsigned(out.size());
    if (BZ2_bzBuffToBuffDecompress(out.data(), &length, const_cast<char*>(data.constData()), unsigned(data.size()), 0,
                                   0) != BZ_OK)
        return "<not bzip2>";
    out.truncate(int(length));
    return out;
}

} // namespace zkwtest
