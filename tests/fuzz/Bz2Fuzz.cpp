// bzip2 unpacking of any bytes: a complete output within the cap, or a reason and no output file.

#include "FileUtils.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = zkwfuzz::inputFile(data, size, QStringLiteral("data.bz2"));
    const QString target = zkwfuzz::path(QStringLiteral("data"));
    QFile::remove(target);
    constexpr qint64 kCap = 1024 * 1024;
    QString error;
    if (DecompressBz2(source, target, kCap, &error)) {
        zkwfuzz::check(QFile(target).size() <= kCap);
    } else {
        zkwfuzz::check(!error.isEmpty());
        zkwfuzz::check(!QFile::exists(target));
    }
    return 0;
}
