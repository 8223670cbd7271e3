// The demo's canned replies answer every staff and payment operation and the business-form PDF on both
// transports with an accepted outcome: the demo program can walk through these businesses.

#include "BusinessPdf.h"
#include "BusinessRecords.h"
#include "OnlineOperations.h"
#include "OperationsFixture.h"

namespace {

using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Adds the demo's own reply file to the setup of OperationsTest, so the tests run against the same
// answers the demo program gets.
class DemoReplies : public OperationsTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because the next line already uses centre.
        OperationsTest::SetUp();
        // The path hangs on the environment variable ZKW_SOURCE_DIR. When it is unset the path
        // starts at /fakecentre, the load fails and the test stops here.
        ASSERT_TRUE(centre->loadCanned(qEnvironmentVariable("ZKW_SOURCE_DIR") +
                                       QStringLiteral("/fakecentre/demo/replies.json")));
    }
};

TEST_F(DemoReplies, EveryOperationIsAccepted)
{
    const struct {
        const char* name;
        bool asksPin = false;
        const char* info = nullptr; // the information the reader shows
    } ops[] = {
        {"账户设立验证"},
        {"账户设立"},
        {"转出验证"},
        {"转入验证1"},
        {"个别员工工资变更"},
        {"职工封存状态查询", false, "该职工处于正常缴存状态"},
        {"验证实名认证"},
        {"手机短信"},
        {"汇补缴开通2"},
        {"汇缴核定状态"},
        {"缓缴企业汇缴补缴核定状态"},
        {"补缴核定状态"},
        {"汇缴支付", true},
        {"缓缴企业汇缴补缴支付", true},
        {"补缴支付", true},
        {"获取汇缴支付结果"},
        {"获取补缴支付结果"},
        {"获取汇补缴付款银行信息"},
        {"补打汇缴凭证"},
        {"补打补缴凭证"},
    };
    // Both values of sConnType run the whole list, so a reply present for one transport only is
    // noticed.
    for (const char* connType : {"1", "0"}) {
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        for (const auto& op : ops) {
            SCOPED_TRACE(std::string(op.name) + " " + connType);
            // Set again for every operation, so that nothing an earlier one left in these globals
            // decides the outcome.
            ZLHBJInfo.sZHLX = QStringLiteral("10");
            KH.ZHLX = QStringLiteral("10");
            MobileMsgInfo.opcode = QStringLiteral("send_private_fc_msg");
            // A new script per operation keeps its expected PIN entry and message apart from those
            // of the next.
            zkwtest::ScriptedUi ui;
            if (op.asksPin)
                ui.expectInput(kPin);
            if (op.info)
                ui.expectMessage(QString::fromUtf8(op.info), IDOK, MsgIcon::Information);
            EXPECT_TRUE(RunOnlineOperation(QString::fromUtf8(op.name)));
        }
        SysInfo.Op = QStringLiteral("工资");
        EXPECT_TRUE(WebSalary(QStringLiteral("100200300205"), QStringLiteral("35010219800101001X")));
        EXPECT_EQ(QrySalary.Name, QStringLiteral("张明"));
        EXPECT_EQ(ZRCK.Return_name, QStringLiteral("张明"));
        EXPECT_EQ(ZLHBJInfo.sBankName, QStringLiteral("")); // the template's clearing list is empty
        EXPECT_EQ(ZLHBJInfo.sAmount, QStringLiteral("1200.00"));
        EXPECT_TRUE(
            DownloadBzdsPdf(QStringLiteral("bzds6"), QStringLiteral("ZL20241216003"), QStringLiteral("10")));
        // The comparison is exact in both rounds: the second download bears the same name and adds
        // no further file.
        EXPECT_EQ(downloads(), QStringList{"ZL20241216003.pdf"});
    }
}

} // namespace
