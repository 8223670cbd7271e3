/*
 * Tests helpers that take their data from the unit's local database, the global records and the
 * loaded code lists: account type codes, the monthly deposit, ratio combos, remembered payer
 * accounts and grid layout. The fixture creates a small database in a temporary folder, makes it
 * reachable through the global data module and sets ratio rows for two fund years. Each test then
 * adds the unit rows it needs and calls the helpers, which find their data through those globals,
 * so the fixture sets them up before a test and clears them after it.
 */
#include "QtPrinters.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "GridHelpers.h"
#include "RatioCombo.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "TemplateDb.h"
#include "TestSupport.h"
#include "YJCECal.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A local database holding just the unit tables these helpers read.
class UnitData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
        dm = std::make_unique<TDM>();
        // The helpers take no connection argument and reach the database through this global;
        // ownership stays with dm.
        DM = dm.get();
        dm->Conn.open(dir.file("unit.db"));
        dm->Conn.execScript(
            "create table tb07_unit (zhlx text, unit_code text, last_pay_month text, jcbl text, wt_flag text);"
            "create table EX_HBJZFZH (account text, bankname text, accountname text, qs_account text, mobile text,"
            " orgacode text);"
            "create table SysParam (ParamID text, ParamName text, ValueChar text, ValueInt integer);"
            "insert into SysParam values ('hbj_account', '汇补缴当前支付账号', '-1', null);");
        // The first row covers 202207 to 202306 with single ratios 12 and 5, the second 202307 to
        // 202406 with several, separated by |. The combo tests rely on that difference.
        JCJSRows = {
            {"202207", "202306", "34188", "2420", "2420", "12", "5", "0", "2022", ""},
            {"202307", "202406", "36549", "2590", "2590", "12|10|8|7|5", "5|4|3", "1", "2023", ""},
        };
        // The account types as the program's database holds them.
        MakeTemplateDb(dir.file("Zkw.mdb"));
        // Needed only while the code lists are loaded. The query is declared after the connection,
        // so it is destroyed before it.
        zkw::db::Connection shipped;
        shipped.open(dir.file("Zkw.mdb"));
        zkw::db::Query q(&shipped);
        LoadCodeListsFrom(q);
    }
    void TearDown() override
    {
        JCJSRows.clear();
        // PayerAccounts sets this global hook; clearing it keeps the choice from leaking into a
        // later test.
        ChoosePayerAccountToReplace = nullptr;
        dm.reset();
        ResetGlobalRecords();
    }
    // The unit code is fixed, so tests vary only the account type, the last month, the ratio and
    // the flag.
    void addUnit(const char* zhlx, const char* month, const char* ratio, const char* wt)
    {
        dm->Conn.exec("insert into tb07_unit values (?, '887460931205', ?, ?, ?)", {zhlx, month, ratio, wt});
    }
    QStringList items(const QComboBox& c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.itemText(i);
        return out;
    }
    // Returns text whatever the column type, which is why counts are compared with strings such as
    // "1".
    QString scalar(const QString& sql) { return dm->Conn.scalar(sql).toString(); }

    zkwtest::TempDir dir;
    std::unique_ptr<TDM> dm;
};

TEST_F(UnitData, AccountTypeCodes)
{
    // The two functions are not inverses: ZhlxCode counts from zero, ZhlxNo from one, so "0" gives
    // "10" but "10" gives "1".
    EXPECT_EQ(ZhlxCode("0"), "10");
    EXPECT_EQ(ZhlxCode("1"), "20");
    EXPECT_EQ(ZhlxNo("10"), "1");
    EXPECT_EQ(ZhlxNo("20"), "2");
}

TEST_F(UnitData, MonthlyDepositUsesTheLastRemittanceMonth)
{
    // The salary is in ten-thousandths of a yuan, the result in fen: 169 yuan twice is 338 yuan,
    // hence 33800.
    addUnit("10", "202306", "12", "0");
    // Fund year 2022: lowest base 2420 -> 1000 yuan at 7% is 2420 x 7% = 169.4 -> 169, twice.
    EXPECT_EQ(MonthlyDeposit("10", 7, 10000000), 33800);
    // Above the base the salary counts to the ten-thousandth: 5049.995 x 7% = 353.49965 -> 353, twice.
    EXPECT_EQ(MonthlyDeposit("10", 7, 50499950), 70600);
    // 5050 yuan at 7% is exactly 353.50, which rounds up to 354; twice that is 708 yuan, or 70800
    // fen.
    EXPECT_EQ(MonthlyDeposit("10", 7, CurrencyOfFen(505000)), 70800);
    zkwtest::ScriptedUi ui;
    // No row exists for type 20, so the user is told and the deposit is 0.
    ui.expectMessage(QStringLiteral("获取单位末次汇缴月份失败,请先下载单位账户信息！"));
    EXPECT_EQ(MonthlyDeposit("20", 7, 10000000), 0);
}

TEST_F(UnitData, RatioCombos)
{
    // The same combo is refilled throughout, so each step also shows that items, selection and
    // enabled state are set anew.
    QComboBox combo;
    {
        zkwtest::ScriptedUi ui; // no unit data yet
        ui.expectMessage(QStringLiteral("请先下载单位账户信息"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error);
        FillRatioCombo("PrivateBL_by_UnitBL_JB", &combo);
    }
    // After the error only the prompt is left and the combo is locked, so no ratio can be picked.
    EXPECT_EQ(items(combo), QStringList({"请选择"}));
    EXPECT_FALSE(combo.isEnabled());

    addUnit("10", "202310", "12", "0");
    addUnit("20", "202310", "5", "1");
    FillRatioCombo("0", &combo);
    // The unit's own ratio is offered although fund year 2023 lists five. A single choice is
    // preselected and locked.
    EXPECT_EQ(items(combo), QStringList({"请选择", "12"}));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(combo.isEnabled());

    // Fine-tuning allowed in that fund year: the supplementary list is offered.
    FillRatioCombo("PrivateBL_by_UnitBL_BC", &combo);
    EXPECT_EQ(items(combo), QStringList({"请选择", "5", "4", "3"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(combo.isEnabled());

    // This key follows the month given to YJCECal, not the unit's 202310: 202305 falls in the
    // first row, which has one basic ratio.
    YJCECal.IniYJCECal("202305"); // one basic ratio in fund year 2022
    FillRatioCombo("JSTZ_JB", &combo);
    EXPECT_EQ(items(combo), QStringList({"请选择", "12"}));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(combo.isEnabled());
    YJCECal.IniYJCECal("202310");
    FillRatioCombo("JSTZ_JB", &combo);
    // The prompt plus 12, 10, 8, 7 and 5; with a real choice to make, nothing is preselected.
    EXPECT_EQ(items(combo).size(), 6);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(combo.isEnabled());

    FillRatioCombo("3", &combo);
    EXPECT_EQ(items(combo), QStringList({"6"}));
    EXPECT_FALSE(combo.isEnabled());
    // An unknown key leaves the combo as the previous call filled it.
    FillRatioCombo("unknown", &combo);
    EXPECT_EQ(items(combo), QStringList({"6"}));
}

TEST_F(UnitData, SupplementaryComboWithoutFineTuning)
{
    addUnit("20", "202305", "5", "1"); // fund year 2022 allows no fine-tuning
    QComboBox combo;
    FillRatioCombo("PrivateBL_by_UnitBL_BC", &combo);
    EXPECT_EQ(items(combo), QStringList({"请选择", "5"}));
    // One ratio besides the prompt, so it is selected at once and cannot be changed.
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(combo.isEnabled());
}

TEST_F(UnitData, PayerAccounts)
{
    // The blanks are trimmed before storing, so the account can be found again by its bare number.
    ZLHBJInfo.sAccount = QStringLiteral(" 6222001 ");
    ZLHBJInfo.sBankName = QStringLiteral("建行");
    ZLHBJInfo.sMobile = QStringLiteral("13912345678");
    SavePayerAccount();
    EXPECT_EQ(scalar("select count(*) from EX_HBJZFZH"), "1");
    EXPECT_EQ(scalar("select bankname from EX_HBJZFZH where account = '6222001'"), "建行");
    EXPECT_EQ(scalar("select ValueChar from SysParam where ParamID = 'hbj_account'"), "6222001");

    ZLHBJInfo.sMobile = QStringLiteral("13800000000");
    // Saving a known account updates its row: the mobile number changes and the count stays 1.
    SavePayerAccount();
    EXPECT_EQ(scalar("select count(*) from EX_HBJZFZH"), "1");
    EXPECT_EQ(scalar("select mobile from EX_HBJZFZH"), "13800000000");

    // With the one already saved this makes three, so the next new account brings up the question.
    dm->Conn.execScript("insert into EX_HBJZFZH (account) values ('6222002'), ('6222003');");
    ZLHBJInfo.sAccount = QStringLiteral("6222004");
    {
        zkwtest::ScriptedUi ui; // three others remembered: asked, and Cancel keeps everything
        ui.expectMessage(QStringLiteral("系统已保存了3个银行付款账号信息，是否需要保存本次业务的付款账号(6222004)？"),
                         zkw::ui::IDCANCEL);
        SavePayerAccount();
    }
    EXPECT_EQ(scalar("select count(*) from EX_HBJZFZH"), "3");
    EXPECT_EQ(scalar("select ValueChar from SysParam where ParamID = 'hbj_account'"), "6222001");

    // After OK the hook names the account that gives way: 6222002 leaves, 6222004 enters, the
    // total stays three, and SysParam moves to the new account.
    ChoosePayerAccountToReplace = [] { return QStringLiteral("6222002"); };
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage({}, zkw::ui::IDOK);
        SavePayerAccount();
    }
    // The inner ordering keeps the joined text from depending on the order of insertion.
    EXPECT_EQ(scalar("select group_concat(account) from (select account from EX_HBJZFZH order by account)"),
              "6222001,6222003,6222004");
    EXPECT_EQ(scalar("select ValueChar from SysParam where ParamID = 'hbj_account'"), "6222004");
}

TEST_F(UnitData, GridHelpers)
{
    QComboBox combo;
    combo.addItems({"请选择", "(10)基本", "(20)补充"});
    EXPECT_EQ(ComboIndexOfCode("10", &combo), 1);
    EXPECT_EQ(ComboIndexOfItem("(20)补充", &combo), 2);

    QFile f(dir.file("SvrInf.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SvrInf]\nZGZKW=1-0-1\n");
    // Closing flushes the text to disk before the helper reads the file.
    f.close();
    QTableWidget grid(2, 20);
    // Mask items map to columns in order, 1 showing and 0 hiding. Column 12 lies past the end of
    // this short mask and is hidden as well.
    ApplyColumnMask(&grid, "ZGZKW");
    EXPECT_FALSE(grid.isColumnHidden(0));
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_TRUE(grid.isColumnHidden(12));
    EXPECT_FALSE(grid.isColumnHidden(13)); // beyond the 13 applied columns
    ApplyColumnMask(&grid, "ZGXX"); // absent key: every column shown
    for (int c = 0; c < 19; ++c)
        EXPECT_FALSE(grid.isColumnHidden(c)) << c;

    QTableWidget table(1, 2);
    table.setHorizontalHeaderItem(0, new QTableWidgetItem("  姓名  "));
    table.setItem(0, 0, new QTableWidgetItem("欧阳修"));
    table.setItem(0, 1, new QTableWidgetItem(" 1234567.89 "));
    // The width is the widest trimmed text, header included, plus 8 pixels.
    AutoSizeGridCols(&table);
    const QFontMetrics fm(table.font());
    EXPECT_EQ(table.columnWidth(0), qMax(fm.horizontalAdvance("姓名"), fm.horizontalAdvance("欧阳修")) + 8);
    EXPECT_EQ(table.columnWidth(1), fm.horizontalAdvance("1234567.89") + 8);

    QWidget panel;
    panel.resize(400, 50);
    QPushButton a(&panel), b(&panel), c(&panel);
    for (QPushButton* w : {&a, &b, &c})
        w->resize(60, 20);
    SpreadControls({&a, &b, &c}, &panel);
    // Three controls split the 400 pixels into four steps of 100. The centres land on those steps,
    // and 30 is half of a control's width.
    EXPECT_EQ(a.x() + 30, 100);
    EXPECT_EQ(b.x() + 30, 200);
    EXPECT_EQ(c.x() + 30, 300);
}

} // namespace
