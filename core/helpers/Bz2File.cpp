// bzip2 packing of upload files and unpacking of downloaded data files, streaming through 1 MiB buffers.

#include "FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <bzlib.h>

#include <memory>
#include <stdexcept>

namespace {

// Also the largest count handed to bzlib at once, which keeps the casts to its unsigned counters
// within range.
constexpr qint64 kBufferSize = 1 << 20;

// A 1 MiB buffer left uninitialised: its pages are touched only as far as data goes through it.
class Buffer {
public:
    char* data() { return bytes_.get(); }
    static constexpr qint64 size() { return kBufferSize; }

private:
    // make_unique would zero the whole block first; the overwrite form skips that, so only bytes
    // already filled may be read.
    std::unique_ptr<char[]> bytes_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
};

[[noreturn]] void fileError(const QString& what, const QString& file)
{
    throw std::runtime_error((what + u' ' + QDir::toNativeSeparators(file)).toStdString());
}

} // namespace

// Writes the packed copy beside the source as file + ".bz2" and throws on any failure. An empty
// source still gives a valid, empty bzip2 stream.
void CompressBz2(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fileError(QStringLiteral("Cannot open file"), file);
    // QSaveFile writes to a temporary file until commit, so an exception on the way leaves an
    // earlier packed file untouched.
    QSaveFile out(file + QStringLiteral(".bz2"));
    if (!out.open(QIODevice::WriteOnly))
        fileError(QStringLiteral("Cannot create file"), out.fileName());

    // The zeroed struct leaves the allocator pointers null, which makes bzlib use malloc and free.
    bz_stream strm{};
    if (BZ2_bzCompressInit(&strm, 9, 0, 0) != BZ_OK)
        throw std::runtime_error("bzip2: out of memory");
    Buffer inBuf, outBuf;
    int rc = BZ_RUN_OK;
    bool eof = false;
    while (rc != BZ_STREAM_END) {
        // The buffer may be refilled only once bzlib has used up its content, since next_in points
        // into it.
        if (strm.avail_in == 0 && !eof) {
            const qint64 n = in.read(inBuf.data(), kBufferSize);
            if (n < 0) {
                BZ2_bzCompressEnd(&strm);
                fileError(QStringLiteral("Cannot read file"), file);
            }
            eof = n == 0;
            strm.next_in = inBuf.data();
            strm.avail_in = unsigned(n);
        }
        strm.next_out = outBuf.data();
        strm.avail_out = unsigned(outBuf.size());
        // BZ_RUN is passed only with input at hand, as bzlib refuses it without any. After the end
        // of the file BZ_FINISH is repeated until the stream end is reported, because the
        // remaining output may need several buffers.
        rc = BZ2_bzCompress(&strm, eof ? BZ_FINISH : BZ_RUN);
        if (rc != BZ_RUN_OK && rc != BZ_FINISH_OK && rc != BZ_STREAM_END) {
            BZ2_bzCompressEnd(&strm);
            throw std::runtime_error("bzip2: compression failed");
        }
        const qint64 produced = qint64(outBuf.size()) - strm.avail_out;
        if (produced > 0 && out.write(outBuf.data(), produced) != produced) {
            BZ2_bzCompressEnd(&strm);
            fileError(QStringLiteral("Cannot write file"), out.fileName());
        }
    }
    BZ2_bzCompressEnd(&strm);
    if (!out.commit())
        fileError(QStringLiteral("Cannot write file"), out.fileName());
}

// Unpacks one or more bzip2 streams standing one after another in the source. On failure it
// returns false, sets error when given, and leaves an existing target as it was. An empty source
// succeeds with an empty target.
bool DecompressBz2(const QString& source, const QString& target, qint64 maxBytes, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("压缩文件%1无法打开").arg(QFileInfo(source).fileName()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("文件%1无法创建").arg(QFileInfo(target).fileName()));

    auto tooLarge = [&] {
        return QStringLiteral("压缩文件%1解压后超过%2 MB").arg(QFileInfo(source).fileName()).arg(maxBytes / (1024 * 1024));
    };
    Buffer inBuf, outBuf;
    bz_stream strm{};
    qint64 written = 0;
    bool inStream = false; // a stream has begun and not yet ended
    for (;;) {
        if (strm.avail_in == 0) {
            const qint64 n = in.read(inBuf.data(), kBufferSize);
            if (n < 0) {
                if (inStream)
                    BZ2_bzDecompressEnd(&strm);
                return fail(QStringLiteral("压缩文件%1无法读取").arg(QFileInfo(source).fileName()));
            }
            if (n == 0)
                break;
            strm.next_in = inBuf.data();
            strm.avail_in = unsigned(n);
        }
        if (!inStream) {
            // The unread input is carried over the reset, as the bytes behind a finished stream
            // already belong to the next one.
            char* next = strm.next_in;
            const unsigned avail = strm.avail_in;
            strm = bz_stream{};
            strm.next_in = next;
            strm.avail_in = avail;
            if (BZ2_bzDecompressInit(&strm, 0, 0) != BZ_OK)
                return fail(QStringLiteral("解压时内存不足"));
            inStream = true;
        }
        strm.next_out = outBuf.data();
        strm.avail_out = unsigned(outBuf.size());
        const int rc = BZ2_bzDecompress(&strm);
        if (rc != BZ_OK && rc != BZ_STREAM_END) {
            BZ2_bzDecompressEnd(&strm);
            return fail(QStringLiteral("压缩文件%1已损坏").arg(QFileInfo(source).fileName()));
        }
        const qint64 produced = qint64(outBuf.size()) - strm.avail_out;
        written += produced;
        // Counted over all streams and tested before writing, so the output never exceeds
        // maxBytes, however small the packed file is.
        if (written > maxBytes) {
            BZ2_bzDecompressEnd(&strm);
            return fail(tooLarge());
        }
        if (produced > 0 && out.write(outBuf.data(), produced) != produced) {
            BZ2_bzDecompressEnd(&strm);
            return fail(QStringLiteral("文件%1无法写入").arg(QFileInfo(target).fileName()));
        }
        // Only this stream's state is released; the loop goes on, and any input left starts a new
        // stream.
        if (rc == BZ_STREAM_END) {
            BZ2_bzDecompressEnd(&strm);
            inStream = false;
        }
    }
    if (inStream) {
        // Flush what the library still holds; a stream cut short never reaches its end.
        int rc = BZ_OK;
        while (rc == BZ_OK) {
            strm.next_out = outBuf.data();
            strm.avail_out = unsigned(outBuf.size());
            rc = BZ2_bzDecompress(&strm);
            const qint64 produced = qint64(outBuf.size()) - strm.avail_out;
            // With no input left bzlib can return BZ_OK without making progress; stopping here
            // prevents an endless loop, and the stream then counts as incomplete.
            if (produced == 0)
                break;
            written += produced;
            if (written > maxBytes) {
                BZ2_bzDecompressEnd(&strm);
                return fail(tooLarge());
            }
            out.write(outBuf.data(), produced);
        }
        BZ2_bzDecompressEnd(&strm);
        if (rc != BZ_STREAM_END)
            return fail(QStringLiteral("压缩文件%1不完整").arg(QFileInfo(source).fileName()));
    }
    // QSaveFile remembers a failed write and refuses the commit, which also covers the writes of
    // the flush above.
    if (!out.commit())
        return fail(QStringLiteral("文件%1无法写入").arg(QFileInfo(target).fileName()));
    return true;
}

