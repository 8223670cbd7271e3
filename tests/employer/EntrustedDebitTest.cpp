// The entrusted debit's checks, the unit it reads, the log list's texts and the guide page, on a fresh
// database without windows. The submissions run against the stand-in centre (EntrustedDebitEndToEndTest).

#include "AuditForm.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModuleFixture.h"
#include "EntrustedDebit.h"
#include "ScriptedUi.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Gives each test the data module without any window. The code lists are not loaded here; the test
// that needs them loads them itself.
class EntrustedDebit : public DataModuleOnTemplate {
protected:
    void exec(const QString& sql) { dm->Conn.exec(sql); }
};

// The blanks around the account are deliberate: this input passes the check as it stands, so
// surrounding blanks are no reason to refuse.
const DebitApplicationInput kApplication = {" 35001880000052500123 ", 2, "刘经办", "13800138000"};
const DebitChangeInput kChange = {"岷安市文一路1号", "310012", "刘经办", "13800138000"};

} // namespace

// The first three cases also spoil the field that is checked next, so the expected message proves
// the order. With both account and option missing, for example, only the account is named.
TEST_F(EntrustedDebit, ApplicationCheckRefusesTheFirstMissingFieldAndNamesIt)
{
    namespace f = debit_field;
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(DebitApplicationInput&);
        const char* message;
        const QString& field;
    } cases[] = {
        {[](DebitApplicationInput& in) { in.payerAccount = "  　 "; in.option = 0; }, "请输入付款单位建行对公账号！",
         f::PayerAccount},
        {[](DebitApplicationInput& in) { in.option = 0; in.contact.clear(); }, "请选择签约选项！", f::Option},
        {[](DebitApplicationInput& in) { in.contact = "  "; in.phone.clear(); }, "请输入联系人！", f::Contact},
        {[](DebitApplicationInput& in) { in.phone = " "; }, "请输入移动电话！", f::Phone},
    };
    // The first case's account mixes an ideographic space with ordinary ones, and it still counts
    // as empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from a fresh copy of the valid input, so only its own change can cause
        // the refusal.
        DebitApplicationInput in = kApplication;
        c.change(in);
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        const CheckResult r = CheckDebitApplication(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.field, c.field);
    }
    ScriptedUi ui;
    EXPECT_TRUE(CheckDebitApplication(kApplication).ok);
    // Either option passes.
    DebitApplicationInput lastMonth = kApplication;
    // kApplication carries option 2, so 1 covers the other one.
    lastMonth.option = 1;
    EXPECT_TRUE(CheckDebitApplication(lastMonth).ok);
    // The positions matter: 0 is the prompt, which the check refuses, while 1 and 2 are the
    // options it accepts.
    EXPECT_EQ(DebitOptionItems(), QStringList({"请选择！", "签上月", "签本月"}));
}

TEST_F(EntrustedDebit, ChangeCheckTrimsAllButThePostCode)
{
    namespace f = debit_field;
    struct Case {
        void (*change)(DebitChangeInput&);
        const char* message; // nullptr: passes
        // A pointer, unlike the reference in the application test, because the passing cases have
        // no field to name.
        const QString* field;
    } cases[] = {
        {[](DebitChangeInput& in) { in.address = "   "; in.postCode.clear(); }, "请输入单位地址！", &f::Address},
        {[](DebitChangeInput& in) { in.postCode.clear(); in.contact.clear(); }, "请选择单位邮编！", &f::PostCode},
        {[](DebitChangeInput& in) { in.contact = " "; }, "请输入联系人！", &f::Contact},
        {[](DebitChangeInput& in) { in.phone = "  "; }, "请输入移动电话！", &f::Phone},
        // Blanks in the post code pass; the request sends them trimmed away.
        {[](DebitChangeInput& in) { in.postCode = "   "; }, nullptr, nullptr},
        {[](DebitChangeInput&) {}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The passing cases have a null message, so the trace gets a word of its own.
        SCOPED_TRACE(c.message ? c.message : "passes");
        DebitChangeInput in = kChange;
        c.change(in);
        ScriptedUi ui;
        // The passing cases script no message, since the check has nothing to say.
        if (c.message)
            ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        const CheckResult r = CheckDebitChange(in);
        EXPECT_EQ(r.ok, c.message == nullptr);
        if (c.field)
            EXPECT_EQ(r.field, *c.field);
    }
}

TEST_F(EntrustedDebit, TheUnitComesFromItsRowsAndTheTerminationNeedsTheBasicAccount)
{
    // Filled with old values so that the test can see a failed load empty the unit code instead of
    // leaving the previous unit in place.
    DebitUnit unit{"旧", "旧", "旧"};
    {
        ScriptedUi ui;
        ui.expectMessage("请先下载单位信息!", IDOK, MsgIcon::Information);
        EXPECT_FALSE(LoadDebitUnit(unit));
        EXPECT_TRUE(unit.unitCode.isEmpty());
    }
    exec("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '示例科技有限公司')");
    // Account kind 20 with month 202404. The basic account added later has 202405, so the month
    // read back tells which row was used.
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('20', '209887460931', '202404')");
    {
        ScriptedUi ui;
        EXPECT_TRUE(LoadDebitUnit(unit));
        EXPECT_EQ(unit.unitCode, "887460931205");
        EXPECT_EQ(unit.unitName, "示例科技有限公司");
        // Only a supplementary account: no termination.
        ui.expectMessage("请先下载单位信息!", IDOK, MsgIcon::Information);
        // The same unit loaded a moment ago without the second argument. With it, a tb07_unit row
        // of kind 10 is needed, and the existing row of kind 20 does not count.
        EXPECT_FALSE(LoadDebitUnit(unit, true));
    }
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '887460931205', '202405')");
    ScriptedUi ui;
    EXPECT_TRUE(LoadDebitUnit(unit, true));
    // The month of the kind 10 row, not the 202404 of the kind 20 row inserted before it.
    EXPECT_EQ(unit.lastPayMonth, "202405");
}

TEST_F(EntrustedDebit, TheLogListShowsTypesWithTheListsTitleAndResultsAsWords)
{
    // Loaded before the texts are asked for, because the type texts are built from the code lists.
    LoadCodeListsFrom(dm->aqTemp);
    const auto types = DebitLogTypeTexts();
    EXPECT_EQ(types.value(""), "委托扣款业务类型");
    EXPECT_EQ(types.value("010"), "申请");
    EXPECT_EQ(types.value("030"), "解约");
    // A code outside the list has no entry at all, so a caller that uses value() gets an empty
    // text for it.
    EXPECT_FALSE(types.contains("040"));
    const auto results = DebitLogResultTexts();
    EXPECT_EQ(results.value("True"), "成功");
    EXPECT_EQ(results.value("False"), "失败");
    EXPECT_EQ(results.size(), 2);
    // The statement keeps the table's order and the Part's columns.
    exec("insert into WTKKCX_SHDCX (operid, type, result) values ('2', '020', 'False'), ('1', '010', 'True')");
    // Inserted as 2 then 1 and expected back the same way; ordering by operid would give 1, 2.
    EXPECT_EQ(column(dm->Conn, DebitLogListSql()), QStringList({"2", "1"}));
}

TEST_F(EntrustedDebit, TheApplicationResultSaysSuccessOrTheCentresReason)
{
    WTKKSQ = {};
    WTKKSQ.bSucceed = true;
    // A message left in the record must not show up after a success.
    WTKKSQ.retMsg = "不显示";
    EXPECT_EQ(DebitApplicationResultText(), "办理成功。");
    WTKKSQ.bSucceed = false;
    WTKKSQ.retMsg = "户名不符";
    EXPECT_EQ(DebitApplicationResultText(), "提交失败！失败原因：户名不符");
}

TEST_F(EntrustedDebit, TheGuidePageOpensOnlyAsAnHttpsAddress)
{
    // WriteOnly truncates the file, so each call replaces the previous address. A failed ASSERT
    // inside the lambda leaves only the lambda, not the test.
    const auto settings = [](const char* value) {
        QFile ini(SysInfo.AppPath + "SvrInf.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[SvrInf]\nWTKKGuidePage=") + value + "\n");
    };
    settings("https://www.example.cn/wtkk.html");
    {
        ScriptedUi ui;
        ui.expectOpenUrl();
        OpenDebitGuidePage();
        ASSERT_EQ(ui.openedUrls().size(), 1);
        EXPECT_EQ(ui.openedUrls()[0].toString(), "https://www.example.cn/wtkk.html");
    }
    // Plain http, a local file and an empty setting are all refused. The message ends with the
    // address itself, so for the empty one it stops after the colon.
    for (const char* bad : {"http://www.example.cn/wtkk.html", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(bad);
        settings(bad);
        ScriptedUi ui;
        ui.expectMessage(QString("网址不是https安全地址，不能打开：") + bad, IDOK, MsgIcon::Error);
        OpenDebitGuidePage();
        EXPECT_TRUE(ui.openedUrls().isEmpty());
    }
}

TEST_F(EntrustedDebit, TheAuditFormGoesThroughTheInstalledDownload)
{
    // With nothing installed, the call must answer with a message instead of running the hook.
    DebitAuditFormDownload() = nullptr;
    {
        ScriptedUi ui;
        ui.expectMessage("该功能尚未开放。");
        DownloadWTKKSHB();
    }
    int calls = 0;
    DebitAuditFormDownload() = [&calls] { ++calls; };
    DownloadWTKKSHB();
    EXPECT_EQ(calls, 1);
    // This fixture has no teardown of its own, so the test restores the hook. The next test relies
    // on the program's own download, and the counter ends with this function.
    DebitAuditFormDownload() = DownloadDebitAuditForm;
}

TEST_F(EntrustedDebit, TheAuditFormIsAskedForByTheUnitAccount)
{
    const AuditFormKind& kind = EntrustedDebitAuditForm();
    EXPECT_EQ(kind.prefix, "委托扣款业务审核单_");
    EXPECT_EQ(kind.servlet, "/DownloadServlet");
    // The unit account goes into both the query and the temporary file's name, so 887460931205
    // appears in each.
    EXPECT_EQ(kind.query("887460931205"), "?opcode=760&code=887460931205");
    EXPECT_EQ(kind.tempFile("887460931205"), "download/760&code=887460931205.pdf");
    EXPECT_TRUE(kind.deleteTemp);
    EXPECT_TRUE(kind.networkFirst);
    // The program's own download is installed: cancelling its save dialog asks and sends nothing.
    ScriptedUi ui;
    // An empty answer stands for a cancelled save dialog. No message is scripted after it, since
    // cancelling ends the download quietly.
    ui.expectFileDialog({});
    DownloadWTKKSHB();
}
