/*
 * Checks how settings travel from SvrInf.ini into the global records and back to the file. The
 * fixture points SysInfo.AppPath at a temporary folder; a test writes raw bytes there, calls
 * ReadServerIni or a writer, then looks at the globals or at the exact bytes left on disk. Other
 * tests use zkw::IniFile directly to check encodings, size limits and refused writes. Because the
 * records are global, they are reset before and after each test. Comparing bytes instead of parsed
 * values is what shows that untouched lines survive.
 */
#include "QtPrinters.h"
#include "BusinessRecords.h"
#include "IniFile.h"
#include "Records.h"
#include "ServerIni.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Gives each test its own folder and clean global records. AppPath has to be set after the reset
// and end with a slash, as the tests do wherever they set it again.
class ServerIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
    }
    void TearDown() override { ResetGlobalRecords(); }

    // Opened without text mode, so the line endings and the encoding reach the disk exactly as
    // given. An existing file is replaced, and it is closed on return, before the code under test
    // opens it.
    void writeFile(const QByteArray& bytes)
    {
        QFile f(dir.file(QStringLiteral("SvrInf.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Also returns an empty array if the file cannot be opened, so a missing file fails the
    // comparisons with expected content.
    QByteArray fileBytes()
    {
        QFile f(dir.file(QStringLiteral("SvrInf.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    zkwtest::TempDir dir;
};

TEST_F(ServerIniTest, MissingFileGivesDefaults)
{
    ReadServerIni();
    EXPECT_EQ(SysInfo.Mdb, "Zkw.mdb");
    EXPECT_EQ(SysInfo.UserID, "admin");
    EXPECT_EQ(SysInfo.Password, "413597");
    EXPECT_EQ(SysInfo.UserAccount, "000000000000");
    EXPECT_EQ(SysInfo.Port, "443");
    EXPECT_EQ(SysInfo.Port1, "8443");
    EXPECT_EQ(WebConnInfo.sConnType, "0");
    EXPECT_EQ(TJJBXX.ParentUnit, "");
    // Only the ends of the addresses are checked: the scheme, the default port and the fixed path,
    // with the host left open.
    EXPECT_TRUE(SysInfo.BaseURL.startsWith("https://"));
    EXPECT_TRUE(SysInfo.BaseURL.endsWith(":443/qolm_zhilian_2018"));
    EXPECT_TRUE(SysInfo.UploadURL.endsWith(":8443/qolm_zhilian_2018"));
    for (bool shown : ZGXXColumnFlags)
        EXPECT_TRUE(shown);
    // The default for this table is not uniform: the first 13 columns are shown and the one at
    // index 13 is hidden.
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(ZGZKWColumnFlags[i]) << i;
    EXPECT_FALSE(ZGZKWColumnFlags[13]);
}

TEST_F(ServerIniTest, ValuesEmptyValuesAndCaseOfKeys)
{
    // One file covers several reading rules: section and key names match in any case, spaces
    // around a key and value are dropped, quotes are taken off, and a key of the same name in
    // another section is ignored.
    writeFile("[svrinf]\r\n"
              "mdb = other.db \r\n"
              "Password=\r\n"
              "IP=data.example\r\n"
              "IP1=biz.example\r\n"
              "Port=7443\r\n"
              "port1=9443\r\n"
              "wllj=1\r\n"
              "Contacter=\"Li\"\r\n"
              "ZGXX=1-0-1\r\n"
              "[Other]\r\n"
              "Mdb=wrong.db\r\n");
    ReadServerIni();
    EXPECT_EQ(SysInfo.Mdb, "other.db");
    EXPECT_EQ(SysInfo.Password, ""); // present but empty: not the default
    EXPECT_EQ(SysInfo.UserID, "admin");
    EXPECT_EQ(SysInfo.BaseURL, "https://data.example:7443/qolm_zhilian_2018");
    EXPECT_EQ(SysInfo.UploadURL, "https://biz.example:9443/qolm_zhilian_2018");
    EXPECT_EQ(WebConnInfo.sConnType, "1");
    EXPECT_EQ(TJJBXX.Contacter, "Li");
    // The flags are split at the dashes, so 1-0-1 fills indexes 0 to 2 and index 3 is left without
    // a value.
    EXPECT_TRUE(ZGXXColumnFlags[0]);
    EXPECT_FALSE(ZGXXColumnFlags[1]);
    EXPECT_TRUE(ZGXXColumnFlags[2]);
    EXPECT_FALSE(ZGXXColumnFlags[3]); // missing flags hide their columns
}

TEST_F(ServerIniTest, SaveWlljSurvivesARestartAndKeepsTheRest)
{
    writeFile("; kept\r\n[SvrInf]\r\nwllj=0\r\nMdb=a.db\r\n\r\n[ZGXX1]\r\nx=1\r\n");
    SaveWllj(QStringLiteral("1"));
    EXPECT_EQ(WebConnInfo.sConnType, "1");
    // Only the digit after wllj= differs from the input; the comment, the blank line and the other
    // section are kept.
    EXPECT_EQ(fileBytes(), QByteArray("; kept\r\n[SvrInf]\r\nwllj=1\r\nMdb=a.db\r\n\r\n[ZGXX1]\r\nx=1\r\n"));
    // Clearing the globals stands for a restart, so the 1 found afterwards can only come from the
    // file.
    ResetGlobalRecords();
    SysInfo.AppPath = dir.path() + u'/';
    ReadServerIni();
    EXPECT_EQ(WebConnInfo.sConnType, "1");
}

TEST_F(ServerIniTest, WritingANewKeyGoesIntoItsSection)
{
    writeFile("[SvrInf]\nMdb=a.db\n\n[ZGXX1]\nx=1\n");
    ASSERT_TRUE(WriteServerIniValue(QStringLiteral("Tel"), QStringLiteral("123")));
    // The new line goes after the last setting of the section and before the blank line that parts
    // it from the next one. It ends in LF because the file does.
    EXPECT_EQ(fileBytes(), QByteArray("[SvrInf]\nMdb=a.db\nTel=123\n\n[ZGXX1]\nx=1\n"));
}

TEST_F(ServerIniTest, NewFileIsUtf8)
{
    // No file exists yet, so the write has to create it together with the section header.
    SaveWllj(QStringLiteral("1"));
    EXPECT_EQ(fileBytes(), QByteArray("[SvrInf]\nwllj=1\n"));
}

TEST_F(ServerIniTest, Gb18030FileIsReadAndWrittenBackInGb18030)
{
    // "北京" in GB18030 is B1 B1 BE A9; not valid UTF-8.
    writeFile("[SvrInf]\r\nAddress=\xB1\xB1\xBE\xA9\r\n");
    ReadServerIni();
    EXPECT_EQ(TJJBXX.address, QString::fromUtf8("北京"));
    ASSERT_TRUE(WriteServerIniValue(QStringLiteral("Contacter"), QString::fromUtf8("张三")));
    QStringEncoder gb("GB18030");
    // The old address bytes are repeated literally and only the new value goes through the
    // encoder, so the comparison proves both that the old line was kept and that the new one uses
    // the file's encoding.
    const QByteArray expected = QByteArray("[SvrInf]\r\nAddress=\xB1\xB1\xBE\xA9\r\nContacter=") +
                                QByteArray(gb.encode(QString::fromUtf8("张三"))) + "\r\n";
    EXPECT_EQ(fileBytes(), expected);
}

TEST_F(ServerIniTest, Utf8FileWithChineseStaysUtf8)
{
    writeFile("[SvrInf]\nAddress=北京\n");
    ReadServerIni();
    EXPECT_EQ(TJJBXX.address, QString::fromUtf8("北京"));
    ASSERT_TRUE(WriteServerIniValue(QStringLiteral("Address"), QString::fromUtf8("上海")));
    EXPECT_EQ(fileBytes(), QByteArray("[SvrInf]\nAddress=上海\n"));
}

// The encoding is decided once per file, and writing one key changes only that key's line: every other
// byte stays, the byte-order mark and line endings included.
TEST_F(ServerIniTest, WritingBackChangesOnlyTheWrittenLine)
{
    // The encoder adds no byte-order mark by default, so the case below puts FF FE in front
    // itself.
    QStringEncoder utf16(QStringEncoder::Utf16LE);
    const QByteArray utf16Text = utf16.encode(QString::fromUtf8("[SvrInf]\r\nAddress=北京\r\nwllj=0\r\n"));
    // oldLine and newLine are raw bytes in the file's encoding. For UTF-16 the length 12 is given
    // because six characters take two bytes each and the zeros would otherwise end the literal at
    // once; the literal is split before the digit so that the zero escape does not swallow it.
    const struct {
        const char* name;
        QByteArray file;
        QByteArray oldLine, newLine;
        QString address;
        zkw::IniFile::Encoding encoding;
    } cases[] = {
        // A byte that is neither UTF-8 nor GB18030 stays as it was.
        {"stray byte", QByteArray("[SvrInf]\nAddress=\xFF\xB1\xB1\nwllj=0\r\n"), "wllj=0", "wllj=1",
         QString(u'\uFFFD') + QString::fromUtf8("北"), zkw::IniFile::Encoding::Gb18030},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE") + utf16Text, QByteArray("w\0l\0l\0j\0=\0" "0\0", 12),
         QByteArray("w\0l\0l\0j\0=\0" "1\0", 12), QString::fromUtf8("北京"), zkw::IniFile::Encoding::Utf16LE},
        // "一业" in GB18030 (D2 BB D2 B5) is also valid UTF-8: the file is read as UTF-8, its bytes kept.
        {"GB18030 that is valid UTF-8", QByteArray("[SvrInf]\r\nAddress=\xD2\xBB\xD2\xB5\r\nwllj=0\r\n; end"),
         "wllj=0", "wllj=1", QString::fromUtf8("\xD2\xBB\xD2\xB5"), zkw::IniFile::Encoding::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.file);
        // Built after the file is written, since the encoding is determined from the content found
        // then.
        zkw::IniFile ini(dir.file(QStringLiteral("SvrInf.ini")));
        EXPECT_EQ(ini.encoding(), c.encoding);
        EXPECT_EQ(ini.readString(QStringLiteral("SvrInf"), QStringLiteral("Address")), c.address);
        ASSERT_TRUE(ini.writeString(QStringLiteral("SvrInf"), QStringLiteral("wllj"), QStringLiteral("1")));
        QByteArray expected = c.file;
        // replace changes every match, which is right only because each sample holds the old line
        // once.
        expected.replace(c.oldLine, c.newLine);
        EXPECT_EQ(fileBytes(), expected);
    }
}

// A UTF-16 file ending in half a code unit: the half unit read as a replacement character stays one, so
// "[SvrInf" followed by half a "]" never turns into a second section header that hides the written key.
TEST_F(ServerIniTest, HalfCodeUnitAtTheEndStaysUnreadable)
{
    for (const bool le : {true, false}) {
        SCOPED_TRACE(le ? "little endian" : "big endian");
        QStringEncoder utf16(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        QByteArray file = (le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) +
                          utf16.encode(QString::fromUtf8("a=1\n[SvrInf"));
        // Adds the first byte of a closing bracket, U+005D: 5D in little endian, 00 in big endian.
        // With the mark and eleven characters the file has 2 + 22 + 1 = 25 bytes, an odd number.
        file += le ? QByteArray("]") : QByteArray(1, '\0');
        writeFile(file);
        const zkw::IniFile before(dir.file(QStringLiteral("SvrInf.ini")));
        // The header has no closing bracket, so the section does not exist and the write below
        // must add a proper one.
        EXPECT_FALSE(before.sectionExists(QStringLiteral("SvrInf")));
        zkw::IniFile ini(dir.file(QStringLiteral("SvrInf.ini")));
        ASSERT_TRUE(ini.writeString(QStringLiteral("SvrInf"), QStringLiteral("wllj"), QStringLiteral("1")));
        const zkw::IniFile again(dir.file(QStringLiteral("SvrInf.ini")));
        EXPECT_EQ(again.readString(QStringLiteral("SvrInf"), QStringLiteral("wllj")), "1");
        // The key a stands ahead of the section header, so it must not be found inside the
        // section.
        EXPECT_EQ(again.readString(QStringLiteral("SvrInf"), QStringLiteral("a"), QStringLiteral("none")), "none");
        // An even size shows that the half unit was written back as a whole one; otherwise the
        // text after it would be shifted by a byte.
        EXPECT_EQ(fileBytes().size() % 2, 0);
    }
}

TEST_F(ServerIniTest, UnreadableOrHugeFilesGiveDefaultsAndAreNotOverwritten)
{
    writeFile(QByteArray("[SvrInf]\nwllj=1\n") + QByteArray(zkw::IniFile::kMaxBytes, ';'));
    zkw::IniFile ini(dir.file(QStringLiteral("SvrInf.ini")));
    EXPECT_EQ(ini.error(), "设置文件SvrInf.ini超过4 MB");
    // The file says 1, so getting the fallback 0 shows that nothing of it was used.
    EXPECT_EQ(ini.readString(QStringLiteral("SvrInf"), QStringLiteral("wllj"), QStringLiteral("0")), "0");
    // Writing from a file that was not loaded would replace its content with a single key, so the
    // write must be refused.
    EXPECT_FALSE(ini.writeString(QStringLiteral("SvrInf"), QStringLiteral("wllj"), QStringLiteral("1")));
    // The 16 bytes are the header line with 9 and the wllj line with 7.
    EXPECT_EQ(fileBytes().size(), zkw::IniFile::kMaxBytes + 16);

    // A folder in the file's place cannot be opened.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Other.ini")));
    EXPECT_EQ(zkw::IniFile(dir.file(QStringLiteral("Other.ini"))).error(), "设置文件Other.ini无法打开");
}

// The file stays readable: a write that would take it beyond the reader's limit, or a line break that
// would add a line of its own (even a section ahead of the real one), is refused and changes nothing.
TEST_F(ServerIniTest, WritesThatWouldSpoilTheFileAreRefused)
{
    const QByteArray original = "[SvrInf]\r\nwllj=0\r\nIP=a.example\r\n";
    // The first value alone is as long as the whole file may be, so it cannot fit with its key and
    // the other lines. The rest place a line break in the value, the key or the section name, both
    // for keys that exist and for new ones.
    const struct {
        const char* name;
        QString section, key, value;
    } cases[] = {
        {"value beyond the limit", "SvrInf", "Affiche", QString(int(zkw::IniFile::kMaxBytes), u'x')},
        {"LF in a value", "SvrInf", "wllj", "1\n[SvrInf]\nwllj=2"},
        {"CR in a value", "SvrInf", "IP", "b.example\r"},
        {"line break in a new key's value", "SvrInf", "Tel", "1\r\n[SvrInf]"},
        {"line break in a key", "SvrInf", "a\nb", "1"},
        {"line break in a section", "Svr\nInf", "a", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(original);
        zkw::IniFile ini(dir.file(QStringLiteral("SvrInf.ini")));
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value));
        EXPECT_EQ(fileBytes(), original);
        // Memory follows the file: the next write keeps only what it writes.
        ASSERT_TRUE(ini.writeString(QStringLiteral("SvrInf"), QStringLiteral("wllj"), QStringLiteral("1")));
        EXPECT_EQ(fileBytes(), QByteArray("[SvrInf]\r\nwllj=1\r\nIP=a.example\r\n"));
    }
    // Up to the limit is written and read back.
    writeFile(original);
    zkw::IniFile ini(dir.file(QStringLiteral("SvrInf.ini")));
    // The original has 32 bytes and the new line adds 6 for Tel= and CR LF, so taking off 10
    // leaves the file 4 bytes below the limit.
    const QString big(int(zkw::IniFile::kMaxBytes) - original.size() - 10, u'y');
    ASSERT_TRUE(ini.writeString(QStringLiteral("SvrInf"), QStringLiteral("Tel"), big));
    EXPECT_LE(fileBytes().size(), zkw::IniFile::kMaxBytes);
    const zkw::IniFile again(dir.file(QStringLiteral("SvrInf.ini")));
    EXPECT_EQ(again.readString(QStringLiteral("SvrInf"), QStringLiteral("Tel")), big);
    EXPECT_EQ(again.readString(QStringLiteral("SvrInf"), QStringLiteral("wllj")), "0");
}

TEST_F(ServerIniTest, ShippedFileNamesTheCentreHosts)
{
    // Replaces the temporary folder set by the fixture with the one in the source tree. This test
    // must only read, as a write would change the shipped file.
    SysInfo.AppPath = zkwtest::sourceDir() + QStringLiteral("/resources/");
    ReadServerIni();
    EXPECT_FALSE(SysInfo.IP.isEmpty());
    EXPECT_FALSE(SysInfo.IP1.isEmpty());
    EXPECT_TRUE(SysInfo.ZxIP.endsWith(".X"));
    EXPECT_TRUE(SysInfo.ZxIP1.endsWith(".X"));
    EXPECT_EQ(SysInfo.Port, "443");
    // The address has to be built from the IP value just read, so the test holds whatever host the
    // file names.
    EXPECT_EQ(SysInfo.BaseURL, "https://" + SysInfo.IP + ":443/qolm_zhilian_2018");
}

} // namespace
