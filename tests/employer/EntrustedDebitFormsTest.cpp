// The entrusted-debit windows offscreen: the application window's fields, refusals and keys, the log
// list's texts and its audit-form button, and the registrations the menu opens them by.

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModuleFixture.h"
#include "EntrustedDebitForms.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;
using zkw::widgets::DataGrid;

namespace {

// Runs each test on the data module with the code lists loaded, which the log list needs to turn
// stored codes into texts. Some tests replace the global audit-form download with a counter, so
// teardown puts the program's own function back before the next test.
class DebitForms : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line already works through dm.
        DataModuleOnTemplate::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
    }
    void TearDown() override
    {
        // The counters capture a local int by reference. A hook left installed would write to a
        // variable that ended with its test.
        DebitAuditFormDownload() = DownloadDebitAuditForm;
        DataModuleOnTemplate::TearDown();
    }
    // Not part of SetUp, because the registration test needs the unit table empty to see the
    // refusal.
    void addUnit()
    {
        dm->Conn.exec("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '示例科技有限公司')");
    }
};

} // namespace

TEST_F(DebitForms, EveryWindowIsRegisteredAndTheFourBusinessesCheckBeforeTheyShow)
{
    for (const char* name : {"TfSSWTKK", "TfWTKKSQ_Msg", "TfWTKKXG", "TFWTKKJY", "TfWTKKCX", "TfWTCXGL"}) {
        SCOPED_TRACE(name);
        const auto entry = zkw::ui::findForm(name);
        ASSERT_TRUE(entry.has_value());
        // The names are wrapped in QByteArray so that their characters are compared; two plain
        // const char* would compare addresses.
        const bool checks = QByteArray(name) != "TfWTKKSQ_Msg" && QByteArray(name) != "TfWTCXGL";
        // Only asks whether a check is set; it is not run here.
        EXPECT_EQ(bool(entry->initInfo), checks);
    }
    // No unit data: the message, and no window (nothing online is asked either).
    for (const char* name : {"TfSSWTKK", "TfWTKKXG", "TFWTKKJY", "TfWTKKCX"}) {
        SCOPED_TRACE(name);
        ScriptedUi ui;
        ui.expectMessage("请先下载单位信息!", IDOK, MsgIcon::Information);
        OpenForm(name, nullptr);
    }
    // The list opens without checks, as the real window.
    ScriptedUi ui;
    ui.expectModal([](QDialog* d) {
        EXPECT_NE(qobject_cast<TfWTCXGL*>(d), nullptr);
        return 0;
    });
    OpenForm("TfWTCXGL", nullptr);
}

TEST_F(DebitForms, TheApplicationShowsTheUnitAndRefusesWithTheFocusOnTheField)
{
    addUnit();
    // The form is made directly, so the test calls initInfo itself, as the menu's opening would.
    // With the unit row present it passes without a message.
    TfSSWTKK f;
    {
        ScriptedUi ui;
        ASSERT_TRUE(f.initInfo());
    }
    f.show();
    // Delivers the pending show and focus events; focusWidget() below depends on them.
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "委托扣款申请");
    EXPECT_EQ(f.lblUnitCode->text(), "887460931205");
    EXPECT_EQ(f.lblUnitName->text(), "示例科技有限公司");
    // The prompt at index 0 and two options after it, so the index is also the option's number.
    ASSERT_EQ(f.cbbQYXX->count(), 3);
    EXPECT_EQ(f.cbbQYXX->currentText(), "请选择！");
    EXPECT_EQ(QApplication::focusWidget(), f.edtFKZH);

    // Enter moves on and presses nothing.
    {
        ScriptedUi ui;
        QTest::keyClicks(f.edtFKZH, "35001880000052500123");
        QTest::keyClick(f.edtFKZH, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.cbbQYXX);
        f.edtLXR->setFocus();
        QTest::keyClick(f.edtLXR, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.edtLXDH);
        QTest::keyClick(f.edtLXDH, Qt::Key_Return);
        // The option is still at index 0, so a pressed submit button would have raised a refusal.
        // An empty message list therefore shows that Return pressed nothing.
        EXPECT_TRUE(ui.messages().isEmpty());
    }
    // The option still on "请选择！": refused, the list focused, nothing asked.
    {
        ScriptedUi ui;
        ui.expectMessage("请选择签约选项！", IDOK, MsgIcon::Error);
        // The account typed above satisfies the first check, which makes the option the first
        // thing missing.
        f.btnSubmit->click();
        EXPECT_EQ(QApplication::focusWidget(), f.cbbQYXX);
    }
    // Index 1 is a real option, so the next refusal moves on to the contact, which is still empty.
    f.cbbQYXX->setCurrentIndex(1);
    {
        ScriptedUi ui;
        ui.expectMessage("请输入联系人！", IDOK, MsgIcon::Error);
        f.btnSubmit->click();
        EXPECT_EQ(QApplication::focusWidget(), f.edtLXR);
    }
    // "清空" empties the inputs and puts the option back.
    f.edtLXR->setText("刘经办");
    f.btnClear->click();
    EXPECT_TRUE(f.edtFKZH->text().isEmpty());
    EXPECT_TRUE(f.edtLXR->text().isEmpty());
    EXPECT_EQ(f.cbbQYXX->currentIndex(), 0);
    // Clearing resets the choice but keeps the items: still the prompt and two options.
    EXPECT_EQ(f.cbbQYXX->count(), 3);

    // "详细请点击" opens the configured guide.
    QFile ini(SysInfo.AppPath + "SvrInf.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SvrInf]\nWTKKGuidePage=https://www.example.cn/wtkk.html\n");
    ini.close();
    ScriptedUi ui;
    ui.expectOpenUrl();
    // The signal is emitted directly with "#". The host checked below can then only come from the
    // settings file, not from the link's own target.
    emit f.lblGuide->linkActivated("#");
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0].host(), "www.example.cn");
}

TEST_F(DebitForms, TheLogListShowsTextsForCodesKeepsTheTableOrderAndFetchesTheAuditForm)
{
    // The rows are neither in operid order nor in date order (July, June, August), so a list that
    // sorted them would show it. The third has an empty type.
    dm->Conn.exec("insert into WTKKCX_SHDCX (operid, unit_code, fkyhzh, lxdh, lxr, qyrq, type, result, bz) values "
                  "('20240701100000000001', '887460931205', '3500', '139', '王会计', '2024-07-01 10:00:00', '020', 'False', '联系人有误'), "
                  "('20240612090000000001', '887460931205', '3500', '138', '刘经办', '2024-06-12 09:00:00', '010', 'True', ''), "
                  "('20240801000000000001', '887460931205', '3500', '138', '刘经办', '2024-08-01 00:00:00', '', 'True', '')");
    TfWTCXGL f;
    f.show();
    QApplication::processEvents();
    DataGrid& g = *f.DBGridEh1;
    ASSERT_EQ(g.dataRowCount(), 3);
    const int type = g.columnOf("type");
    const int result = g.columnOf("result");
    EXPECT_EQ(g.cellText(0, type), "修改");
    EXPECT_EQ(g.cellText(0, result), "失败");
    EXPECT_EQ(g.cellText(1, type), "申请");
    EXPECT_EQ(g.cellText(1, result), "成功");
    // An empty type code is looked up like the others and finds the list's title, so the cell is
    // not blank.
    EXPECT_EQ(g.cellText(2, type), "委托扣款业务类型");
    EXPECT_EQ(g.footerText(0, g.columnOf("unit_code")), "总记录数：");
    EXPECT_EQ(g.footerText(0, g.columnOf("fkyhzh")), "3");
    // A title marks its column; the rows stay in the table's order.
    g.clickTitle(g.columnOf("operid"));
    QApplication::processEvents();
    EXPECT_EQ(g.sortMarks().size(), 1);
    // Ascending order would put 20240612... first and descending 20240801..., so 20240701... in
    // row 0 rules out both.
    EXPECT_EQ(g.cellText(0, g.columnOf("operid")), "20240701100000000001");

    // "审核单下载" fetches the unit's current form whatever row is chosen.
    int downloads = 0;
    DebitAuditFormDownload() = [&downloads] { ++downloads; };
    f.btnDownload->click();
    EXPECT_EQ(downloads, 1);
}

TEST_F(DebitForms, TheResultWindowOffersTheAuditFormOnlyAfterSuccess)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // WTKKSQ is global, so each pass clears it before setting its own outcome.
        WTKKSQ = {};
        WTKKSQ.bSucceed = ok;
        WTKKSQ.retMsg = ok ? "" : "户名不符";
        TfWTKKSQ_Msg m;
        m.show();
        QApplication::processEvents();
        EXPECT_EQ(m.lblMsg->text(), ok ? "办理成功。" : "提交失败！失败原因：户名不符");
        // isVisible() is true only when the window itself is shown as well, hence the show()
        // above.
        EXPECT_EQ(m.btnReceipt->isVisible(), ok);
        EXPECT_FALSE(m.Image1->pixmap().isNull());
        if (ok) {
            int downloads = 0;
            DebitAuditFormDownload() = [&downloads] { ++downloads; };
            m.btnReceipt->click();
            EXPECT_EQ(downloads, 1);
        }
    }
}
