// The rules of the withdrawal prepared for the counter, the ID correction and the reprint grids.

#include "../staff/OpeningFixture.h"
#include "CodeLists.h"
#include "IdCorrection.h"
#include "PersonalReprints.h"
#include "StringGrid.h"
#include "WithdrawalApplication.h"

using namespace zkwtest;

namespace {

// Fixture for tests that call the withdrawal, ID correction and reprint functions directly, with
// no window. Input goes in through globals such as TQ, Out and ZY or through the work table
// RPT_JCBG_tmp. Results are read back from RptInfo or as joined text lines from the database.
// Because a check or build call fills what a later save or print reads, the order of calls inside
// a test matters.
class PersonalBusiness : public OpeningFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next line already works through dm.
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
    }
    QStringList withdrawals()
    {
        // Gives one text per stored withdrawal in insertion order. The left join keeps a
        // withdrawal that has no serial record: its text becomes NULL, since || with NULL gives
        // NULL, but the row still counts. Square brackets make empty columns visible.
        return rows("select t.operid || ' ' || t.workdate || ' ' || t.zhlx || ' ' || t.pri_account || ' ' || t.id_card_num || "
                    "' [' || t.wtr_id || '] ' || t.tqbj || ' ' || t.tqyy || ' ' || t.tqfs || ' [' || t.zrzh || '] | ' || "
                    "s.opertype || ' ' || s.opermemo from RPT_TQ t left join OperSerial s on s.operid = t.operid order by t.rowid");
    }
    static void person(const char* account, const char* id, bool basic)
    {
        // Clearing the whole struct drops the date, reason and amount an earlier check left, so a
        // test can tell what its own check wrote. The basic flag later decides the stored zhlx:
        // false gives 20, as the save test below shows.
        TQ = {};
        TQ.Name = QStringLiteral("张三");
        TQ.Account = QString::fromLatin1(account);
        TQ.CardId = QString::fromLatin1(id);
        TQ.isZkw = basic;
    }
};

TEST_F(PersonalBusiness, WithdrawalReasonsStartBlankAndABlankReasonIsRefused)
{
    const QStringList items = WithdrawalReasonItems();
    ASSERT_GT(items.size(), 2);
    EXPECT_EQ(items[0], "");
    EXPECT_EQ(items[1], "(10)离退休");
    person("123456789012", "110101199003070011", true);
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请选择提取原因！"));
    // Two blanks count as no reason. The accepted call below shows the trimming from the other
    // side: its reason comes back without the outer spaces.
    const CheckResult refused = CheckWithdrawal(QStringLiteral("  "), QDate(2024, 3, 15));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.field, "ComboBox1");
    // person() emptied the date, so finding it still empty proves that a refused check wrote
    // nothing for a later save to pick up.
    EXPECT_TRUE(TQ.Date.isEmpty());
    EXPECT_TRUE(CheckWithdrawal(QStringLiteral(" (20)户口迁出本巿 "), QDate(2024, 3, 15)).ok);
    EXPECT_EQ(TQ.Date, "20240315");
    EXPECT_EQ(TQ.Course, "(20)户口迁出本巿");
    EXPECT_EQ(TQ.JE, "0");
    EXPECT_TRUE(TQ.QE);
    EXPECT_TRUE(TQ.isMoney);
}

TEST_F(PersonalBusiness, EverySaveStoresAFurtherApplicationUnderItsOwnId)
{
    const QString opertype = QStringLiteral("60");
    ScriptedUi ui;
    person("209123456780", "110101199003070011", false);
    // The check has to precede the save: it puts the date and the reason into TQ, and
    // SaveWithdrawal takes no arguments.
    ASSERT_TRUE(CheckWithdrawal(QStringLiteral("(40)购买自住住房"), QDate(2024, 3, 15)).ok);
    ui.expectMessage(QStringLiteral("保存成功！")).expectMessage(QStringLiteral("保存成功！"));
    // TQ is not touched between the two saves, so the second one stores the same content again
    // rather than replacing the first row.
    EXPECT_TRUE(SaveWithdrawal());
    EXPECT_TRUE(SaveWithdrawal());
    const QStringList saved = withdrawals();
    ASSERT_EQ(saved.size(), 2);
    // Traced from the input: the check date becomes 20240315, the false basic flag gives type 20,
    // and "(40)购买自住住房" is stored as its code 40, between tqbj 0 and tqfs 1. The memo repeats
    // account, ID and amount 0.
    const QString tail = QStringLiteral(" 20240315 20 209123456780 110101199003070011 [] 0 40 1 [] | ") + opertype +
                         QStringLiteral(" 公积金账号:209123456780提取人身份证号110101199003070011提取:0");
    // The generated operid in front cannot be predicted, so section() cuts it off, and mid(1)
    // drops the matching leading blank of the expected text.
    EXPECT_EQ(saved[0].section(u' ', 1), tail.mid(1));
    EXPECT_EQ(saved[1].section(u' ', 1), tail.mid(1));
    EXPECT_NE(saved[0].section(u' ', 0, 0), saved[1].section(u' ', 0, 0));
    EXPECT_EQ(rows("select count(*) from OperSerial"), QStringList{"2"});
}

TEST_F(PersonalBusiness, AFailedWithdrawalSaveLeavesNothing)
{
    // Each of the two tables is made to fail in turn, so whichever insert runs first, one round
    // has a successful insert that must be undone.
    for (const char* table : {"RPT_TQ", "OperSerial"}) {
        SCOPED_TRACE(table);
        // Both rounds use the same trigger name. Without the drop the second creation would fail
        // and the first table would stay blocked, leaving the other insert untried.
        exec("drop trigger if exists fail");
        // In SQLite raise(abort) undoes just the failing statement and leaves the transaction
        // open, so two empty tables show that the save itself rolls back.
        dm->Conn.exec(QStringLiteral("create trigger fail before insert on %1 begin select raise(abort, 'disk full'); end")
                          .arg(QString::fromLatin1(table)));
        person("123456789012", "110101199003070011", true);
        ScriptedUi ui;
        ASSERT_TRUE(CheckWithdrawal(QStringLiteral("(10)离退休"), QDate(2024, 3, 15)).ok);
        ui.expectMessage(QStringLiteral("保存失败!"));
        EXPECT_FALSE(SaveWithdrawal());
        EXPECT_EQ(rows("select count(*) from RPT_TQ"), QStringList{"0"});
        EXPECT_EQ(rows("select count(*) from OperSerial"), QStringList{"0"});
    }
}

TEST_F(PersonalBusiness, AnIdIsTestedInItsCorrectedFormWhenThereIsOne)
{
    // A non-empty correction is judged in place of the recorded number; an empty one leaves the
    // recorded number to be judged. For ...0011 the weighted sum of the first 17 digits is 154,
    // which leaves 0 when divided by 11 and calls for check character 1, so ...0012 is wrong. A
    // lower-case x does not pass for X.
    const struct {
        const char* recorded;
        const char* corrected;
        bool wrong;
    } cases[] = {
        {"110101199003070011", "", false},
        {"110101199003070012", "", true},   // check character
        {"110101199003070012", "110101199003070011", false},
        {"110101199003070011", "110101199003070012", true},
        {"110101900307001", "", false},     // 15 digits, a real date
        {"110101901307001", "", true},      // month 13
        {"11010119900307001", "", true},    // 17 characters
        {"", "", true},
        {"11010119800101103X", "", false},
        {"11010119800101103x", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.recorded) + " / " + c.corrected);
        EXPECT_EQ(IdCorrectionRowWrong(QString::fromLatin1(c.recorded), QString::fromLatin1(c.corrected)), c.wrong);
    }
    // The typed columns name1 and id_card_num1 lead to the recorded columns beside them, while
    // other fields stand for themselves. Spelling out std::pair in the first element gives the
    // braced list its type.
    for (const auto& [field, recorded] : {std::pair{"name1", "name"}, {"id_card_num1", "id_card_num"},
                                          {"pri_account", "pri_account"}, {"name", "name"}})
        EXPECT_EQ(RecordedSortField(QString::fromLatin1(field)), QString::fromLatin1(recorded));
}

TEST_F(PersonalBusiness, CorrectionsAreStoredChangedOnlyAndPrintedWithNames)
{
    // This account has no ID of its own: pri_account1 points to 123456789012, and the expected
    // rows show that person's ID for it.
    exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) values ('20', '209123456780', "
         "'123456789012', '张三', '010')");
    exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) values ('10', '999999999205', "
         "'999999999205', '无档案', '010')"); // no person on record: not listed
    ASSERT_TRUE(BuildIdCorrectionTable());
    // The correction columns must start as empty strings, not NULL, or the joined text would be
    // NULL. Rows come by account type and then account.
    EXPECT_EQ(rows("select zhlx || ' ' || pri_account || ' ' || name || ' ' || id_card_num || ' [' || name1 || id_card_num1 || ']' "
                   "from RPT_JCBG_tmp order by rowid"),
              (QStringList{"10 123456789012 张三 110101199003070011 []", "10 123456789024 李四 110101198512121230 []",
                           "10 123456789036 王五 320102198808080883 []", "20 209123456780 张三 110101199003070011 []"}));
    ScriptedUi ui;
    // Nothing corrected: no application.
    ui.expectMessage(QStringLiteral("没有数据!不能出报表!"));
    EXPECT_FALSE(ReadyIdCorrectionApplication());
    // The blanks around the number are deliberate; both the printed grid and the stored row must
    // hold it trimmed.
    exec("update RPT_JCBG_tmp set id_card_num1 = ' 11010119800101103X ' where pri_account = '123456789024'");
    exec("update RPT_JCBG_tmp set name1 = '王武' where pri_account = '123456789036'");
    ASSERT_TRUE(ReadyIdCorrectionApplication());
    // Two persons changed, one by ID and one by name, and both are printed. The two unchanged rows
    // are left out.
    EXPECT_EQ(RptInfo.TotalRecord, 2);
    EXPECT_EQ(RptInfo.TotalNum, 1);
    EXPECT_EQ(GridCell(RptInfo.RptGrid, "name1", 2), "王武");
    EXPECT_EQ(GridCell(RptInfo.RptGrid, "id_card_num1", 1), "11010119800101103X");
    ui.expectMessage(QStringLiteral("保存成功!"));
    ASSERT_TRUE(SaveIdCorrections());
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    const QStringList stored = rows("select operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || id_card_num "
                                    "from RPT_JCBG");
    // One row against two printed: a changed name alone does not reach RPT_JCBG.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].section(u' ', 1), today + " 10 123456789024 11010119800101103X");
    EXPECT_EQ(rows("select operid || ' ' || opertype || ' ' || opermemo from OperSerial"),
              QStringList{stored[0].section(u' ', 0, 0) + u' ' + QStringLiteral("61") +
                          " 个人基本信息修改"});
    // A wrong correction blocks both.
    exec("update RPT_JCBG_tmp set id_card_num1 = '110101199003070012' where pri_account = '209123456780'");
    ui.expectMessage(QStringLiteral("所修改的身份证号中有错误!")).expectMessage(QStringLiteral("所修改的身份证号中有错误!"));
    // The valid correction of 123456789024 is still in the work table, yet nothing is added: one
    // wrong number stops the whole save.
    EXPECT_FALSE(SaveIdCorrections());
    EXPECT_FALSE(ReadyIdCorrectionApplication());
    EXPECT_EQ(rows("select count(*) from RPT_JCBG"), QStringList{"1"});
    // Building again discards what was not saved.
    ASSERT_TRUE(BuildIdCorrectionTable());
    EXPECT_EQ(rows("select count(*) from RPT_JCBG_tmp where id_card_num1 <> '' or name1 <> ''"), QStringList{"0"});
}

TEST_F(PersonalBusiness, AFailedCorrectionSaveLeavesNothing)
{
    ASSERT_TRUE(BuildIdCorrectionTable());
    // Entered once for both rounds, so the second round relies on the failed first save leaving
    // the correction in the work table.
    exec("update RPT_JCBG_tmp set id_card_num1 = '11010119800101103X' where pri_account = '123456789024'");
    for (const char* table : {"RPT_JCBG", "OperSerial"}) {
        SCOPED_TRACE(table);
        exec("drop trigger if exists fail");
        dm->Conn.exec(QStringLiteral("create trigger fail before insert on %1 begin select raise(abort, 'disk full'); end")
                          .arg(QString::fromLatin1(table)));
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("保存失败!"));
        EXPECT_FALSE(SaveIdCorrections());
        EXPECT_EQ(rows("select count(*) from RPT_JCBG"), QStringList{"0"});
        EXPECT_EQ(rows("select count(*) from OperSerial"), QStringList{"0"});
    }
}

// The persons of one fund from ";"-lists: the type decides, or the account without one.
TEST_F(PersonalBusiness, FundRowsTakeOnePersonPerName)
{
    // The first person is basic by type 10. The other two have no type, so their accounts decide:
    // 209100000002 is supplementary and 100000003205 basic. That gives two basic rows and one
    // supplementary row.
    const PersonLists p{{"甲", "乙", "丙"}, {"100000001205", "209100000002", "100000003205"}, {"A", "B", "C"}, {"10", "", ""}};
    // The index i counts in the lists, not in the grid. The supplementary person is list item 1
    // but lands in grid row 1 as the first match, so mixing the two up would show another account.
    const auto cells = [&p](int i, int) { return QStringList{p.accounts.value(i), p.ids.value(i)}; };
    EXPECT_EQ(FillFundRows(p, true, {"pri_account", "idno"}, cells), 2);
    EXPECT_EQ(GridCell(RptInfo.RptGrid, "idno", 2), "C");
    EXPECT_EQ(RptInfo.RptGrid->cell(0, 2), "2");
    EXPECT_EQ(FillFundRows(p, false, {"pri_account", "idno"}, cells), 1);
    EXPECT_FALSE(RptInfo.IsJBZkw);
    EXPECT_EQ(GridCell(RptInfo.RptGrid, "pri_account", 1), "209100000002");
    // Lists ending in ";" (as the prepared stop leaves them) have no person after the last item.
    Out.DXH_Names = "甲;乙;";
    Out.DXH_Accounts = "100000001205;209100000002;";
    Out.DXH_ZHLX = "10;20;";
    // Splitting "甲;乙;" leaves an empty third item. Counting it as a person would spoil the result
    // of 1, which is the type 10 person alone.
    EXPECT_EQ(FillFundRows(PersonListsOfOut(), true, {"pri_account"}, cells), 1);
    ZY = {};
    ZY.isDZC = true;
    ZY.zhytype = 2;
    // With isDZC set, zhytype picks the direction: 2 gives the transfer-out report with the stop
    // buttons, 1 the transfer-in report without them.
    EXPECT_EQ(TransferReprintOf().caption, "转出报表");
    EXPECT_TRUE(TransferReprintOf().stopButtons);
    ZY.zhytype = 1;
    EXPECT_EQ(TransferReprintOf().caption, "转入报表");
    EXPECT_FALSE(TransferReprintOf().stopButtons);
}

} // namespace
