/*
 * Covers web helpers (form encoding, MD5, JSON parsing, downloading) and checks of the machine
 * (host lookup, version text, network adapters, the key helper's settings). Most web cases compare
 * fixed input with fixed output; the download also reads the application path and date from the
 * global records. The machine cases share a fixture that resets those records around each test and
 * points the application path at a temporary folder. Where a helper speaks to the user, the
 * expected message is queued in a scripted UI before the call.
 */
#include "QtPrinters.h"
#include "IniFile.h"
#include "MachineUtils.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "TestSupport.h"
#include "WebUtils.h"

#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(Web, UrlEncoding)
{
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Text is encoded as UTF-8 first and escaped byte by byte in upper-case hex, so one Chinese
    // character gives three escapes. A blank becomes +, hence a real + must become %2B. The last
    // but one is a surrogate pair in a QString and must still give a single four-byte sequence.
    const Case cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"!$'()*-.@_", "!$'()*-.@_"},
        {"a b", "a+b"},
        {"a&b=c+d%e", "a%26b%3Dc%2Bd%25e"},
        {"~/?#", "%7E%2F%3F%23"},
        {"张三", "%E5%BC%A0%E4%B8%89"},
        {"\t\n", "%09%0A"},
        {"𠀀", "%F0%A0%80%80"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UrlEncodeUtf8(QString::fromUtf8(c.text)), QString::fromLatin1(c.encoded));
    }
}

TEST(Web, Md5)
{
    // The digest is upper-case hex, so a comparison with a lower-case digest has to ignore case.
    EXPECT_EQ(Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(Md5Hex(QStringLiteral("中文")), "A7BAC2239FCDCB3A067903D8077C4A07");
}

TEST(Web, JsonEntryPoints)
{
    // Blanks and line ends around the object are accepted.
    ASSERT_TRUE(ParseJsonObject(" {\"a\":1} \r\n"));
    EXPECT_EQ(ParseJsonObject("{\"a\":1}")->value("a").toInt(), 1);
    // Valid JSON of the other kind is refused just like broken text. The result is then empty and
    // must be tested before it is dereferenced.
    EXPECT_FALSE(ParseJsonObject("[1,2]"));
    EXPECT_FALSE(ParseJsonObject("{bad"));
    EXPECT_FALSE(ParseJsonObject(""));
    ASSERT_TRUE(ParseJsonArray("[[\"202307\",\"202406\"]]"));
    EXPECT_EQ(ParseJsonArray("[1,2]")->size(), 2);
    EXPECT_FALSE(ParseJsonArray("{\"a\":1}"));
}

TEST(Web, DownloadAndOpenRefusesPlainHttpAndReportsFailures)
{
    ResetGlobalRecords();
    zkwtest::TempDir dir;
    SysInfo.AppPath = dir.path() + u'/';
    // The final check looks for temp/20240601.doc, a name made of this value and the extension
    // passed in.
    SysInfo.DateTime = QStringLiteral("20240601");
    {
        zkwtest::ScriptedUi ui; // nothing fetched, nothing opened
        ui.expectMessage(QStringLiteral("下载文件失败，只能从https安全地址下载文件。"), zkw::ui::IDOK,
                         zkw::ui::MsgIcon::Error);
        DownloadAndOpen("http://127.0.0.1:1/form.doc", "doc");
    }
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("下载文件失败，请检查网络"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        // Same host and port as before with only the scheme changed, so the different message
        // shows that plain http was turned down for its scheme, not for a failed connection.
        DownloadAndOpen("https://127.0.0.1:1/form.doc", "doc");
    }
    EXPECT_FALSE(QFile::exists(dir.file("temp/20240601.doc")));
    ResetGlobalRecords();
}

class Machine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
    }
    void TearDown() override { ResetGlobalRecords(); }
    zkwtest::TempDir dir;
};

TEST_F(Machine, DnsCheck)
{
    EXPECT_EQ(ResolveHostIp("localhost"), "127.0.0.1");
    EXPECT_EQ(ResolveHostIp(""), "");
    // A host name is allowed here; it is resolved first, then compared with the two expected
    // networks.
    SysInfo.IP = QStringLiteral("localhost");
    SysInfo.ZxIP = QStringLiteral("192.0.2.X");
    // The final X stands for any last number, so the loopback result matches this pattern though
    // not the one before it.
    SysInfo.ZxIP1 = QStringLiteral("127.0.0.X");
    {
        zkwtest::ScriptedUi ui; // the second expected network: nothing shown
        CheckDns();
    }
    SysInfo.ZxIP1 = QStringLiteral("198.51.100.X");
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("注意，您的计算机所使用的DNS为您转换的公积金网站地址不正确，请联系单位网络管理员或相关人员检查DNS。"),
                         zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        CheckDns();
    }
    // Without a host there is nothing to resolve, which is reported as a network problem, with a
    // milder icon than a wrong address.
    SysInfo.IP.clear();
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QStringLiteral("注意，您的计算机无法获取公积金网站地址，请检查网络。"), zkw::ui::IDOK,
                         zkw::ui::MsgIcon::Information);
        CheckDns();
    }
}

TEST_F(Machine, VersionAndAdapter)
{
    // Four dotted numbers, the last with at least four digits.
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d{4,}$").match(GetFileVersionText()).hasMatch())
        << GetFileVersionText().toStdString();
    const QString mac = GetMacAddress(0);
    // A machine without a usable adapter is fine: empty text is accepted, otherwise twelve
    // upper-case hex digits without colons.
    EXPECT_TRUE(mac.isEmpty() || QRegularExpression("^[0-9A-F]{12}$").match(mac).hasMatch());
    EXPECT_EQ(GetMacAddress(1000), "");
}

// The adapters in the order and form of Qt's interface list, which the program used before.
TEST_F(Machine, AdaptersAsQtListsThem)
{
    QStringList expected;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (nic.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QString mac = nic.hardwareAddress();
        mac.remove(u':');
        // Six bytes give twelve digits once the colons are gone. Other lengths and all-zero
        // addresses are left out, and left-out adapters take up no index.
        if (mac.size() == 12 && mac != QLatin1String("000000000000"))
            expected << mac.toUpper();
    }
    QStringList got;
    // Runs one index past the last adapter, which must give the empty text appended to the
    // expected list below.
    for (int i = 0; i <= expected.size(); ++i)
        got << GetMacAddress(i);
    expected << QString();
    EXPECT_EQ(got, expected);
}

TEST_F(Machine, KeyHelperAddress)
{
    UpdateKeyHelperAddress("4", "https://a.example/"); // nothing configured: nothing written
    EXPECT_FALSE(QFile::exists(KeyHelperIniFile()));

    QFile f(KeyHelperIniFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ePass2000Auto]\nPath=/opt/none\nhttp Address=old\n");
    f.close();
    UpdateKeyHelperAddress("4", "https://a.example/");
    UpdateKeyHelperAddress("5", "https://b.example/"); // that installation is not configured
    // Had this call or the one before it written to the configured section, the address from the
    // first call would be gone.
    UpdateKeyHelperAddress("6", "https://c.example/");
    const zkw::IniFile ini(KeyHelperIniFile());
    EXPECT_EQ(ini.readString("ePass2000Auto", "http Address"), "https://a.example/");
    // Updating an installation that is not configured must not create its section either.
    EXPECT_FALSE(ini.sectionExists("ePass2000Auto_MAZKW"));
    // No program in the configured folder: nothing started.
    EXPECT_FALSE(StartKeyHelper("ePass2000Auto", "certd2ka"));
    EXPECT_FALSE(StartKeyHelper("ePass2000Auto_MAZKW", "certd2ka_MAZKW"));
}

} // namespace
