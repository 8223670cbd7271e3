/*
 * Checks the bzip2 helpers on real files in a temporary folder, comparing the bytes, the return
 * value and the error text that come back. The system's bzip2 program acts as an independent
 * witness in both directions, so two of the tests need it on the path. Unpacking that is refused
 * must leave no output file. The size cap comes either as an argument or from SvrInf.ini, which is
 * found through the global SysInfo.AppPath. The helpers for names and paths work on strings alone.
 */
#include "QtPrinters.h"
#include "FileUtils.h"
#include "Records.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A file that cannot be opened reads as empty, so an empty result does not prove the file exists;
// tests that care ask QFile::exists as well.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this helper, so the calling test goes on after a failed open. The
// bytes reach the disk when f is destroyed on return.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// About 6 MB of fixed-width lines with some noise, larger than one compression block and one buffer.
QByteArray sampleData()
{
    QByteArray data;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator rng(20240601);
    for (int i = 0; data.size() < 6 * 1024 * 1024; ++i)
        data += QByteArray::number(i).rightJustified(10, '0') + " 张三 " + QByteArray::number(rng.generate()) + "\r\n";
    return data;
}

TEST(Bz2, RoundTripOfAMultiMegabyteFile)
{
    zkwtest::TempDir dir;
    const QString plain = dir.file("9203");
    const QByteArray data = sampleData();
    writeAll(plain, data);

    CompressBz2(plain);
    ASSERT_TRUE(QFile::exists(plain + ".bz2"));
    EXPECT_EQ(readAll(plain), data); // the source stays
    const QByteArray packed = readAll(plain + ".bz2");
    EXPECT_TRUE(packed.startsWith("BZh9"));
    EXPECT_LT(packed.size(), data.size());

    // The standard tool reads what we wrote...
    QProcess tool;
    tool.start("bzip2", {"-dc", plain + ".bz2"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes on a mismatch.
    EXPECT_TRUE(tool.readAllStandardOutput() == data);

    // ...and we read what it writes.
    const QString fromTool = dir.file("tool.bz2");
    QProcess pack;
    pack.setStandardOutputFile(fromTool);
    pack.start("bzip2", {"-c", plain});
    ASSERT_TRUE(pack.waitForFinished(60000));
    QString error;
    ASSERT_TRUE(DecompressBz2(fromTool, dir.file("out"), &error)) << error.toStdString();
    EXPECT_TRUE(readAll(dir.file("out")) == data);
}

TEST(Bz2, EmptyFiles)
{
    zkwtest::TempDir dir;
    // A file of zero bytes has no bzip2 header, yet it unpacks to an empty file. The second half
    // of the test covers the other empty case, a packed file whose content is empty.
    writeAll(dir.file("empty.bz2"), {});
    QString error;
    EXPECT_TRUE(DecompressBz2(dir.file("empty.bz2"), dir.file("empty"), &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.file("empty")));
    EXPECT_EQ(QFileInfo(dir.file("empty")).size(), 0);

    writeAll(dir.file("zero"), {});
    CompressBz2(dir.file("zero"));
    EXPECT_TRUE(DecompressBz2(dir.file("zero.bz2"), dir.file("zero.out"), &error));
    EXPECT_EQ(QFileInfo(dir.file("zero.out")).size(), 0);
}

TEST(Bz2, CorruptDataIsAnError)
{
    zkwtest::TempDir dir;
    writeAll(dir.file("data"), sampleData().left(200000));
    CompressBz2(dir.file("data"));
    QByteArray packed = readAll(dir.file("data.bz2"));

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    QByteArray flipped = packed;
    // Inverts four bits of the middle byte. The header at the front stays intact, so the damage
    // has to be noticed while unpacking.
    flipped[packed.size() / 2] = char(flipped[packed.size() / 2] ^ 0x55);
    const Case cases[] = {
        {"not bzip2", QByteArray("plain text, not compressed\r\n"), "压缩文件bad.bz2已损坏"},
        {"damaged block", flipped, "压缩文件bad.bz2已损坏"},
        {"cut short", packed.left(packed.size() / 2), "压缩文件bad.bz2不完整"},
        {"trailing rubbish", packed + "rubbish", "压缩文件bad.bz2已损坏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(dir.file("bad.bz2"), c.bytes);
        // Removes what an earlier case may have left, so the check below speaks for this case
        // alone.
        QFile::remove(dir.file("bad"));
        QString error;
        EXPECT_FALSE(DecompressBz2(dir.file("bad.bz2"), dir.file("bad"), &error));
        EXPECT_EQ(error, QString::fromUtf8(c.reason));
        EXPECT_FALSE(QFile::exists(dir.file("bad"))); // no half-written data left behind
    }
    EXPECT_FALSE(DecompressBz2(dir.file("missing.bz2"), dir.file("x")));
    EXPECT_THROW(CompressBz2(dir.file("missing")), std::runtime_error);
}

TEST(Bz2, TwoStreamsInARow)
{
    zkwtest::TempDir dir;
    writeAll(dir.file("a"), "first part\n");
    writeAll(dir.file("b"), "second part\n");
    CompressBz2(dir.file("a"));
    CompressBz2(dir.file("b"));
    // Joined bzip2 streams form a valid file, so the reader must go on after the first
    // end-of-stream mark instead of taking the rest for rubbish.
    writeAll(dir.file("ab.bz2"), readAll(dir.file("a.bz2")) + readAll(dir.file("b.bz2")));
    ASSERT_TRUE(DecompressBz2(dir.file("ab.bz2"), dir.file("ab")));
    EXPECT_EQ(readAll(dir.file("ab")), "first part\nsecond part\n");
}

// 3 MB of zeros packed by the standard tool: a few hundred bytes that unpack far beyond their size.
TEST(Bz2, UnpackingStopsAtTheCapAndLeavesNoFile)
{
    zkwtest::TempDir dir;
    writeAll(dir.file("zeros"), QByteArray(3 * 1024 * 1024, '\0'));
    QProcess pack;
    pack.setStandardOutputFile(dir.file("zeros.bz2"));
    pack.start("bzip2", {"-c", dir.file("zeros")});
    ASSERT_TRUE(pack.waitForFinished(60000));
    ASSERT_LT(readAll(dir.file("zeros.bz2")).size(), 1000);

    QString error;
    // Where the peak cannot be reset the memory check is skipped, since the figure would include
    // earlier tests.
    const bool measured = zkwtest::resetPeakResident();
    EXPECT_FALSE(DecompressBz2(dir.file("zeros.bz2"), dir.file("out"), 1024 * 1024, &error));
    if (measured) {
        EXPECT_LT(zkwtest::peakResidentMb(), 300);
    }
    EXPECT_TRUE(error == "压缩文件zeros.bz2解压后超过1 MB") << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("out")));

    // The cap of the setting MaxUnpackedMB in SvrInf.ini.
    ResetGlobalRecords();
    SysInfo.AppPath = dir.path() + u'/';
    writeAll(dir.file("SvrInf.ini"), "[SvrInf]\r\nMaxUnpackedMB=2\r\n");
    EXPECT_FALSE(DecompressBz2(dir.file("zeros.bz2"), dir.file("out"), &error));
    EXPECT_TRUE(error == "压缩文件zeros.bz2解压后超过2 MB") << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("out")));
    // The cap is inclusive: the content is exactly 3 MB, so 3 lets it through where 2 refused it.
    writeAll(dir.file("SvrInf.ini"), "[SvrInf]\r\nMaxUnpackedMB=3\r\n");
    EXPECT_TRUE(DecompressBz2(dir.file("zeros.bz2"), dir.file("out"), &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(dir.file("out")).size(), 3 * 1024 * 1024);
    // SysInfo is global and outlives this test, while the folder its AppPath names does not.
    ResetGlobalRecords();
}

TEST(FileNames, Bz2NamesAndPaths)
{
    EXPECT_TRUE(IsBz2Name("download\\9203.bz2 "));
    EXPECT_TRUE(IsBz2Name("9203.BZ2"));
    EXPECT_FALSE(IsBz2Name("9203.bz"));
    // CutExt4 trims and then drops the last four characters whatever they are, so a name of two
    // characters becomes empty.
    EXPECT_EQ(CutExt4(" download/9203.bz2"), "download/9203");
    EXPECT_EQ(CutExt4("ab"), "");
    EXPECT_EQ(LastPathPart("C:\\app/download\\9203.bz2"), "9203.bz2");
    EXPECT_EQ(LastPathPart("/app\\download/0753.bz2"), "0753.bz2");
    EXPECT_EQ(LastPathPart("plain"), "plain");
}

TEST(FileNames, ThreadState)
{
    EXPECT_EQ(DownloadThreadState(nullptr), 3);
}

} // namespace
