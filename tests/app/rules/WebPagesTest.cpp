// The centre's pop-up pages by kind and the about box's texts.

#include "Records.h"
#include "TestSupport.h"
#include "WebPages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The records are globals shared by the whole test program, so they are reset before each test and
// again after it.
class WebPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
    }
    void TearDown() override { ResetGlobalRecords(); }
    // Adds the section header itself and overwrites the file, so a second call replaces the
    // earlier settings instead of adding to them.
    void settings(const QByteArray& lines)
    {
        QFile ini(dir.file(QStringLiteral("SvrInf.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SvrInf]\n" + lines);
    }
    zkwtest::TempDir dir;
};

TEST_F(WebPages, AddressOfEachKind)
{
    settings("PersonServiceHost=grfw.qolmgjj.example.cn\n");
    // Kinds 3 and 4 keep the host and port of this address but swap its path for /qolm_px. Kind 2
    // takes its host from the settings instead.
    SysInfo.BaseURL = QStringLiteral("https://zl.qolmgjj.example.cn:7001/qolm_zhilian_2018");
    SysInfo.Account = QStringLiteral("887460931205");
    SysInfo.sCertType = QStringLiteral("2");
    // The space and the ampersand test the encoding: they must come out as "+" and "%26", or the
    // ampersand would begin a new parameter.
    SysInfo.WatchCardId = QStringLiteral("ENT 887&460");
    KeyInfo.CardSn = QStringLiteral("3");
    const struct {
        int iType;
        const char* caption;
        QSize size;
        const char* url;
        bool inForm;
    } cases[] = {
        {2, "网上业务开通", {816, 705},
         "https://grfw.qolmgjj.example.cn/unit/UnitKeyInfo?unit_code=887460931205&sn_type=2&card_type=3"
         "&card_id=ENT+887%26460",
         false},
        {3, "单位网上综合业务服务协议", {850, 690},
         "https://zl.qolmgjj.example.cn:7001/qolm_px/static/xieyi2018/xieyi.html", true},
        {4, "住房公积金网上缴存跨行支付业务协议", {850, 690},
         "https://zl.qolmgjj.example.cn:7001/qolm_px/static/xieyi2018/xieyihbj.html", true},
        {1, "", {}, "", false},
        {0, "", {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iType);
        // A kind without a page, such as 0 or 1, gives empty texts and a default, invalid QSize.
        const TAdvertisingPage p = AdvertisingPage(c.iType);
        EXPECT_EQ(p.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.url, QString::fromLatin1(c.url));
        EXPECT_EQ(p.inForm, c.inForm);
    }
}

TEST_F(WebPages, AboutVersionAndContacts)
{
    // The last part is padded to four digits: 45 becomes 0045, while 0045 and 12345 stay as they
    // are.
    EXPECT_EQ(AboutVersionText(QStringLiteral("1.2.3.45")), QStringLiteral("1.2.3  Build 0045"));
    EXPECT_EQ(AboutVersionText(QStringLiteral("1.2.3.0045")), QStringLiteral("1.2.3  Build 0045"));
    EXPECT_EQ(AboutVersionText(QStringLiteral("10.0.1.12345")), QStringLiteral("10.0.1  Build 12345"));

    // No settings file has been written yet in this test, so the built-in names are used and the
    // e-mail stays empty.
    const TAboutContacts defaults = AboutContacts();
    EXPECT_EQ(defaults.webSiteName, QStringLiteral("住房公积金网"));
    EXPECT_EQ(defaults.developer, QStringLiteral("住房公积金管理中心"));
    EXPECT_TRUE(defaults.email.isEmpty());
    settings("WebSiteName=岷安住房公积金网\nDeveloper=岷安住房公积金管理中心\nSupportEmail=help@example.cn\n");
    // Asked again after the file is written: the values must be read afresh, not kept from the
    // first call.
    const TAboutContacts set = AboutContacts();
    EXPECT_EQ(set.webSiteName, QStringLiteral("岷安住房公积金网"));
    EXPECT_EQ(set.developer, QStringLiteral("岷安住房公积金管理中心"));
    EXPECT_EQ(set.email, QStringLiteral("help@example.cn"));
}

} // namespace
