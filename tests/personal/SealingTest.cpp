// The rules of the stop with salary stop and of the centralised sealing prepared for the counter.

#include "../staff/OpeningFixture.h"
#include "../platform/workbook/PythonTools.h"
#include "Amounts.h"
#include "BatchExport.h"
#include "CentralSealing.h"
#include "CodeLists.h"
#include "IdCard.h"
#include "ListedChange.h"
#include "OfficeTemplates.h"
#include "PreparedRosters.h"
#include "SalaryStop.h"
#include "StaffPicker.h"
#include "StringGrid.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// Calls the rules behind the two forms directly, without widgets, against a seeded database. Both
// operations take the same path: a prepare call moves the picked people into the globals FC and
// FC2, a check validates the input and writes reason, term or date into them, and a save stores
// them in RPT_FC, RPT_BG and OperSerial. The order matters, because the save takes what the check
// left in the globals. The sealing tests go on to the registers and the exported disk, which is
// read back by a separate reader.
const QString kSaved = QStringLiteral("保存成功！");
// The salary stop's refusal. It does not say which of the two accounts has the change.
const QString kSameMonth = QStringLiteral("操作失败！该账号（基本或补充）已经存在变更记录，请先在变更记录中做处理");

// Gives 张三 a basic and a supplementary account, so that a stop can cover both or either one.
class SalaryStopRules : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        // The second row points to the basic account through pri_account1. Picking the basic
        // account alone therefore brings in its twin with its own monthly 300, while the 720 is
        // handed over by the picker.
        exec("update tb02_private set unit_code = '887460931205', month_pay = 720 where pri_account = '123456789012'");
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, unit_code, month_pay) "
             "values ('20', '209123456780', '123456789012', '张三', '010', '209887460931', 300)");
    }
    // The picker's hand-over of 张三's basic account: FC and its supplementary twin FC2.
    static void chooseBasic()
    {
        PrepareSalaryStop({QStringLiteral("10"), QStringLiteral("123456789012"), QStringLiteral("张三"), kId1, {}, {},
                           QStringLiteral("720"), {}, {}});
        FC2.TXTJ_With_bc = true; // as the form sets it when shown
    }
    // The three tables as one list of lines. In SQLite a null operand makes the whole ||
    // expression null, so a column the save left unset spoils its line and the comparison fails.
    QStringList stored()
    {
        QStringList out = rows("select 'FC ' || operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || "
                               "fcyy || ' ' || TXTJDeadline from RPT_FC order by rowid");
        out << rows("select 'BG ' || operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || name || ' ' || "
                    "id_card_num || ' ' || yjce || ' ' || ywlx || ' ' || zy || ' ' || flag || ' ' || isZL || ' ' || "
                    "TJDeadline || ' ' || DXHTJReason from RPT_BG order by rowid");
        // Sorted by text because the ids are generated; the basic account's line comes before the
        // supplementary one, as 1 sorts before 2.
        out << rows("select 'log ' || operid || ' ' || opertype || ' ' || opermemo from OperSerial order by opermemo");
        return out;
    }
};

TEST_F(SalaryStopRules, ReasonsAndTermsAreListedAndAMissingTermIsRefused)
{
    const QStringList reasons = SalaryStopReasonItems();
    ASSERT_EQ(reasons.size(), 7);
    EXPECT_EQ(reasons[0], "(1)参军");
    const QStringList terms = SalaryStopTermItems();
    // The prompt and twelve months, so an index is also the number of months: entry 12 is "12个月".
    EXPECT_EQ(terms.size(), 13);
    EXPECT_EQ(terms[0], "请选择");
    EXPECT_EQ(terms[12], "12个月");
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请选择停缴期限！"));
    const CheckResult refused = CheckSalaryStop(reasons[2], 0);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.field, "ComboBox2");
    // The reason is already in FC although the term was refused, so a refused check does not leave
    // the globals untouched.
    EXPECT_EQ(FC.sReasons, "(3)被逮捕");
    EXPECT_TRUE(CheckSalaryStop(reasons[2], 12).ok);
    EXPECT_EQ(FC.TXTJDeadline, "12");
    // The check fills both records, whichever accounts are stored later.
    EXPECT_EQ(FC2.TXTJDeadline, "12");
    EXPECT_EQ(FC2.sReasons, "(3)被逮捕");
}

TEST_F(SalaryStopRules, BothAccountsOrOnlyTheBasicOneAreStoredUnderOneId)
{
    const QString type = QStringLiteral("59");
    const QString ywlx = QStringLiteral("6");
    for (const bool withSupplementary : {true, false}) {
        SCOPED_TRACE(withSupplementary);
        exec("delete from RPT_FC");
        // Without this the second pass would be refused, since the first one leaves a change for
        // the same accounts in the same month.
        exec("delete from RPT_BG");
        exec("delete from OperSerial");
        chooseBasic();
        ASSERT_EQ(FC2.sEmpAccos, "209123456780");
        // Replaces the value chooseBasic has just set, and agrees with the last argument of the
        // save below.
        FC2.TXTJ_With_bc = withSupplementary;
        ScriptedUi ui;
        ASSERT_TRUE(CheckSalaryStop(QStringLiteral("(6)离开单位仍保留劳动关系的离岗职工"), 3).ok);
        ui.expectMessage(kSaved);
        ASSERT_TRUE(SaveSalaryStop(QDate(2024, 6, 20), true, withSupplementary));
        const QStringList out = stored();
        // The id is generated, so it is read back from one row and then expected in the RPT_FC and
        // RPT_BG rows of both accounts.
        const QString id = rows("select operid from RPT_FC limit 1").value(0);
        QStringList expected{
            "FC " + id + " 20240620 10 123456789012 6 3",
        };
        if (withSupplementary)
            expected << "FC " + id + " 20240620 20 209123456780 6 3";
        // The last four values are flag 1, isZL 0, the term 3 and the reason 6, which is the
        // number in brackets at the start of the chosen reason text.
        expected << "BG " + id + " 20240620 10 123456789012 张三 " + kId1 + " 720 " + ywlx + " 35 1 0 3 6";
        if (withSupplementary)
            expected << "BG " + id + " 20240620 20 209123456780 张三 " + kId1 + " 300 " + ywlx + " 35 1 0 3 6";
        expected << "log " + id + " " + type + " 公积金账号:123456789012停薪停缴";
        if (withSupplementary) {
            const QString second = rows("select operid from OperSerial where opermemo like '%209123456780%'").value(0);
            EXPECT_NE(second, id); // the audit log's ids are unique
            expected << "log " + second + " " + type + " 公积金账号:209123456780停薪停缴";
        }
        EXPECT_EQ(out, expected);
    }
}

TEST_F(SalaryStopRules, AChangeInTheChosenMonthRefusesTheSaveAndTheNextMonthPasses)
{
    chooseBasic();
    // A change to the supplementary account on 3 June stands in the way of a stop on 20 June. Its
    // ywlx is 3, not the 6 a stop writes, so other kinds of change block as well, and isZL 1 does
    // not lift the block as it does for a sealing.
    exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, ywlx, isZL) "
         "values ('1', '20240603', '20', '209123456780', '3', '1')");
    ScriptedUi ui;
    ASSERT_TRUE(CheckSalaryStop(QStringLiteral("(1)参军"), 1).ok);
    ui.expectMessage(kSameMonth);
    EXPECT_FALSE(SaveSalaryStop(QDate(2024, 6, 20), true, true));
    EXPECT_EQ(rows("select count(*) from RPT_FC"), QStringList{"0"});
    // The supplementary account taken out: only the basic one is looked at.
    FC2.TXTJ_With_bc = false;
    ui.expectMessage(kSaved);
    EXPECT_TRUE(SaveSalaryStop(QDate(2024, 6, 20), true, false));
    EXPECT_EQ(rows("select pri_account from RPT_FC"), QStringList{"123456789012"});
    // The basic account now has a change this month; next month it passes.
    ui.expectMessage(kSameMonth).expectMessage(kSaved);
    // 1 June lies before the stored 20 June and is still refused: the calendar month counts, not
    // which date is later. 1 July is a new month and passes.
    EXPECT_FALSE(SaveSalaryStop(QDate(2024, 6, 1), true, false));
    EXPECT_TRUE(SaveSalaryStop(QDate(2024, 7, 1), true, false));
}

// The change manager lists a saved stop under its business, reprints its application and deletes it whole.
TEST_F(SalaryStopRules, TheChangeManagerListsReprintsAndDeletesASavedStop)
{
    chooseBasic();
    ScriptedUi ui;
    ASSERT_TRUE(CheckSalaryStop(QStringLiteral("(1)参军"), 3).ok);
    ui.expectMessage(kSaved);
    ASSERT_TRUE(SaveSalaryStop(QDate(2024, 6, 20), true, true));
    // The two accounts share one operid, so this single listed row stands for the whole stop.
    const std::optional<PreparedRow> row = ListedChange(rows("select operid from RPT_BG limit 1").value(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ywlxText, "职工封存");
    EXPECT_EQ(row->zyText, "停薪停缴");
    EXPECT_EQ(ReadyChangeReprint(*row), "TfRPTNBFC");
    EXPECT_EQ(FC.sEmpAccos, "123456789012");
    EXPECT_EQ(FC.sReasons, "(1)参军");
    EXPECT_EQ(FC2.sEmpAccos, "209123456780");
    // False is returned here although the delete took effect: the rows of both accounts are gone.
    EXPECT_FALSE(DeletePreparedChanges({*row}));
    EXPECT_EQ(rows("select count(*) from RPT_BG"), QStringList{"0"});
}

TEST_F(SalaryStopRules, ASupplementaryAccountChosenAloneIsStored)
{
    // Type 20 sends the person to FC2 and leaves FC empty, so the save is told to store the
    // supplementary account alone.
    PrepareSalaryStop({QStringLiteral("20"), QStringLiteral("209123456780"), QStringLiteral("张三"), kId1, {}, {},
                       QStringLiteral("300"), {}, {}});
    EXPECT_TRUE(FC.sEmpAccos.isEmpty());
    FC2.TXTJ_With_bc = true;
    ScriptedUi ui;
    ASSERT_TRUE(CheckSalaryStop(QStringLiteral("(1)参军"), 2).ok);
    ui.expectMessage(kSaved);
    EXPECT_TRUE(SaveSalaryStop(QDate(2024, 6, 20), false, true));
    EXPECT_EQ(rows("select zhlx || ' ' || pri_account from RPT_BG"), QStringList{"20 209123456780"});
}

TEST_F(SalaryStopRules, AFailureInAnyTableLeavesNothing)
{
    // The insert fails in one table after another. Rows already written to the other tables must
    // vanish too, so the save has to be a single transaction.
    for (const char* table : {"RPT_FC", "RPT_BG", "OperSerial"}) {
        SCOPED_TRACE(table);
        // The trigger has the same name in each pass; the old one has to go before the next can be
        // created.
        exec("drop trigger if exists fail");
        // The table name is put into the text because SQL cannot bind an identifier as a
        // parameter.
        dm->Conn.exec(QStringLiteral("create trigger fail before insert on %1 begin select raise(abort, 'disk full'); end")
                          .arg(QString::fromLatin1(table)));
        chooseBasic();
        ScriptedUi ui;
        ASSERT_TRUE(CheckSalaryStop(QStringLiteral("(1)参军"), 1).ok);
        ui.expectMessage(QStringLiteral("保存失败!"));
        EXPECT_FALSE(SaveSalaryStop(QDate(2024, 6, 20), true, true));
        EXPECT_EQ(stored(), QStringList{});
    }
}


const QString kReason = QStringLiteral("(1)终止劳动关系");
// An id number of the old 15-digit form with a two-digit year, 900307. The register prints it as
// it is, the disk converts it to 18 digits.
const QString kId15 = QStringLiteral("110101900307001");

// Works with three accounts of two people: 张三 in both funds and 赵六 in the basic one.
class SealingRules : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.AppPath = zkwtest::appDir();
        // The state 9906 differs from 赵六's 010 on purpose: the saved RPT_BG row of this account
        // gets flag 0, the other two get 1.
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) "
             "values ('20', '209123456780', '123456789012', '张三', '9906')");
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) "
             "values ('10', '123456789048', '123456789048', '赵六', '010')");
        exec("insert into tb01_private_basic (pri_account, id_card_num, name, sex) values ('123456789048', ?, '赵六', '2')",
             {kId15});
        exec("update tb01_private_basic set sex = '1' where pri_account = '123456789012'");
    }
    // The picker's list as the hand-over takes it: rows of (type, account, name, id, deposit).
    static bool handOver(std::initializer_list<std::array<const char*, 5>> people)
    {
        PickerRows list;
        for (const auto& p : people) {
            // Nine columns as the picker has them; those not set below stay empty strings.
            QStringList row(9);
            row[kPkType] = QString::fromUtf8(p[0]) == QStringLiteral("10") ? kBasicName : QStringLiteral("补充公积金");
            row[kPkAccount] = QString::fromUtf8(p[1]);
            row[kPkName] = QString::fromUtf8(p[2]);
            row[kPkId] = QString::fromUtf8(p[3]);
            row[kPkSex] = QStringLiteral("男");
            row[kPkDeposit] = QString::fromUtf8(p[4]);
            list << row;
        }
        ScriptedUi ui;
        // The hand-over asks for confirmation before it takes the list, so the question is
        // scripted for each call.
        ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"));
        return PrepareSealing(list);
    }
    // The order is relied on: 赵六 must stay third, because the refusal of a blocked save names the
    // record by its position. A failed ASSERT in a helper like this ends the helper, not the test
    // that called it.
    static void threePeople()
    {
        ASSERT_TRUE(handOver({{{"10", "123456789012", "张三", "110101199003070011", "720"}},
                              {{"20", "209123456780", "张三", "110101199003070011", "300"}},
                              {{"10", "123456789048", "赵六", "110101900307001", "500"}}}));
    }
    // The three saved as one sealing.
    static void saveThreePeople()
    {
        threePeople();
        ScriptedUi ui;
        ASSERT_TRUE(check());
        ui.expectMessage(QStringLiteral("保存成功！"));
        ASSERT_TRUE(SaveSealing(QStringLiteral("岷安中心网点")));
    }
    // The spaces around the payment point and the note are there to be trimmed. The save takes no
    // date of its own: the 20 June given here is what ends up in workdate.
    static bool check(const QString& reason = kReason)
    {
        return CheckSealing(reason, QStringLiteral(" 岷安中心网点 "), QStringLiteral(" 离职 "), QDate(2024, 6, 20)).ok;
    }
    // The log lines leave out operid, since those ids are generated one by one and are checked
    // separately.
    QStringList stored()
    {
        QStringList out = rows("select 'FC ' || operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || "
                               "fcyy || ' ' || huijiaowangdian from RPT_FC order by rowid");
        out << rows("select 'BG ' || operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || name || ' ' || "
                    "id_card_num || ' ' || yjce || ' ' || ywlx || ' ' || zy || ' ' || flag || ' ' || isZL from RPT_BG "
                    "order by rowid");
        out << rows("select 'log ' || opertype || ' ' || opermemo from OperSerial order by opermemo, opertype");
        return out;
    }
    // The disk written by the export, as an independent reader sees it: the header row, then rows 29...
    static QStringList disk(const QString& file)
    {
        // The reader gives a map from cell reference to an array whose second element is the
        // value. A cell that is not there yields an undefined value and so an empty string.
        const QJsonObject cells = readBack(file)["cells"].toObject();
        const auto at = [&cells](const QString& ref) {
            const QJsonValue v = cells[ref].toArray().at(1);
            // Numbers are turned into text, so a count of 2 compares as "2" whether the cell holds
            // a number or a string.
            return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
        };
        QStringList out{at("B1") + u'|' + at("D1") + u'|' + at("F1")};
        // Stops at the first row whose column A is empty, so a gap in the list would hide the rows
        // after it and the comparison would fail.
        for (int r = 29; !at(QStringLiteral("A") + QString::number(r)).isEmpty(); ++r) {
            QStringList row;
            for (const char* c : {"A", "B", "C", "D", "E"})
                row << at(QString::fromLatin1(c) + QString::number(r));
            out << row.join(u'|');
        }
        return out;
    }
    TempDir dir;
};

TEST_F(SealingRules, ReasonsEndWithTheChoiceAndTheInputIsChecked)
{
    const QStringList reasons = SealingReasonItems();
    EXPECT_EQ(reasons.value(0), "(1)终止劳动关系");
    EXPECT_EQ(reasons.indexOf(kChooseSealingReason), 6); // the seventh, selected when shown
    threePeople();
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请选择封存原因！")).expectMessage(QStringLiteral("请输入缴存网点！"));
    EXPECT_EQ(CheckSealing(kChooseSealingReason, QStringLiteral("网点"), {}, QDate(2024, 6, 20)).field, "ComboBox1");
    // A payment point made of spaces counts as missing.
    EXPECT_EQ(CheckSealing(kReason, QStringLiteral("  "), {}, QDate(2024, 6, 20)).field, "edtJCWD");
    ASSERT_TRUE(check());
    // One note, one date and one reason are repeated for the three people and joined with
    // semicolons, so that the lists keep in step with the accounts.
    EXPECT_EQ(FC.sNotes, "离职;离职;离职");
    EXPECT_EQ(FC.sFCNY, "20240620;20240620;20240620");
    EXPECT_EQ(FC.sReasons, kReason + u';' + kReason + u';' + kReason);
}

TEST_F(SealingRules, EveryPersonIsStoredUnderOneIdWithTheFlagOfItsState)
{
    saveThreePeople();
    const QString id = rows("select operid from RPT_FC limit 1").value(0);
    const QString ywlx = QStringLiteral("6");
    const QString type = QStringLiteral("59");
    // Three rows in RPT_FC, three in RPT_BG and two audit rows per person, 46 and 59. The flag is
    // the value before the closing 0: the supplementary account has 0 from its state 9906.
    EXPECT_EQ(stored(), (QStringList{
                            "FC " + id + " 20240620 10 123456789012 1 岷安中心网点",
                            "FC " + id + " 20240620 20 209123456780 1 岷安中心网点",
                            "FC " + id + " 20240620 10 123456789048 1 岷安中心网点",
                            "BG " + id + " 20240620 10 123456789012 张三 110101199003070011 720 " + ywlx + " 34 1 0",
                            "BG " + id + " 20240620 20 209123456780 张三 110101199003070011 300 " + ywlx + " 34 0 0",
                            "BG " + id + " 20240620 10 123456789048 赵六 110101900307001 500 " + ywlx + " 34 1 0",
                            "log 46 公积金账号:123456789012集中封存",
                            "log " + type + " 公积金账号:123456789012集中封存",
                            "log 46 公积金账号:123456789048集中封存",
                            "log " + type + " 公积金账号:123456789048集中封存",
                            "log 46 公积金账号:209123456780集中封存",
                            "log " + type + " 公积金账号:209123456780集中封存",
                        }));
    // The business's id is taken by the first person's audit row; every other audit row has its own.
    EXPECT_EQ(rows("select opermemo from OperSerial where operid = ?", {id}),
              QStringList{"公积金账号:123456789012集中封存"});
    // Three people with two audit rows each give six different ids.
    EXPECT_EQ(rows("select count(distinct operid) from OperSerial"), QStringList{"6"});
}

TEST_F(SealingRules, APreparedSealingSinceTheLastPaymentBlocksTheSaveADirectOneDoesNot)
{
    const QString ywlx = QStringLiteral("6");
    // The first and last cases mark the boundary: a prepared sealing of 10 June blocks and one of
    // 9 June does not. An empty isZL counts like 0, while 1 lets the save through even on 12 June.
    const struct {
        const char* workdate;
        const char* isZL;
        bool blocks;
    } cases[] = {{"20240610", "0", true}, {"20240612", "", true}, {"20240612", "1", false}, {"20240609", "0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.workdate) + " [" + c.isZL + "]");
        // Both tables are cleared, as a pass that was allowed to save leaves its rows behind.
        exec("delete from RPT_BG");
        exec("delete from RPT_FC");
        // Placed on 赵六, the third in the list, so the message must name record 3 and not the first
        // one.
        exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, ywlx, zy, isZL) "
             "values ('1', ?, '10', '123456789048', ?, '34', ?)",
             {QString::fromLatin1(c.workdate), ywlx, QString::fromLatin1(c.isZL)});
        threePeople();
        ScriptedUi ui;
        ASSERT_TRUE(check());
        ui.expectMessage(c.blocks ? QStringLiteral("操作失败!下方列表中第3条记录(账号为：123456789048)在本月已存在变更记录，"
                                                   "请先在预处理业务管理中做相应处理！")
                                  : QStringLiteral("保存成功！"));
        EXPECT_EQ(SaveSealing(QStringLiteral("网点")), !c.blocks);
        // One blocked person stops the save for the other two as well: there are 0 rows or 3.
        EXPECT_EQ(rows("select count(*) from RPT_FC"), QStringList{c.blocks ? "0" : "3"});
    }
}

TEST_F(SealingRules, AFailureInAnyTableLeavesNothing)
{
    // As for the salary stop, a failing table must undo what was written to the others, here for
    // three people at once.
    for (const char* table : {"RPT_FC", "RPT_BG", "OperSerial"}) {
        SCOPED_TRACE(table);
        exec("drop trigger if exists fail");
        dm->Conn.exec(QStringLiteral("create trigger fail before insert on %1 begin select raise(abort, 'disk full'); end")
                          .arg(QString::fromLatin1(table)));
        threePeople();
        ScriptedUi ui;
        ASSERT_TRUE(check());
        ui.expectMessage(QStringLiteral("保存失败!"));
        EXPECT_FALSE(SaveSealing(QStringLiteral("网点")));
        EXPECT_EQ(stored(), QStringList{});
    }
}

// What the managers make of a saved sealing: the change manager lists, reprints and deletes it, the month's
// register holds it, and the batch export leaves it out.
TEST_F(SealingRules, TheManagersReadASavedSealing)
{
    saveThreePeople();
    // The three people share one operid; the row returned for it is that of the first account,
    // 123456789012.
    const std::optional<PreparedRow> row = ListedChange(rows("select operid from RPT_BG limit 1").value(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ywlxText, "职工封存");
    EXPECT_EQ(row->zyText, "外封");
    EXPECT_EQ(ReadyChangeReprint(*row), "TfRptFCRG");
    EXPECT_EQ(FC.JbCount, 2);
    EXPECT_EQ(FC.BcCount, 1);
    TStringGrid grid;
    // The basic register of the month takes accounts 1 and 3 of the saved sealing and joins them
    // with a semicolon in FC3, leaving the supplementary one out.
    ASSERT_TRUE(ReadyMonthSealRoster(true, QDate(2024, 6, 25), &grid));
    EXPECT_EQ(FC3.sEmpAccosJb, "123456789012;123456789048");
    const BatchFile changes =
        BuildBatchFile(BatchKind::Changes, QStringLiteral("10"), {QStringLiteral("20240610"), QStringLiteral("202406"), true},
                       QDate(2024, 6, 25));
    EXPECT_TRUE(changes.lines.isEmpty());
    // Unlike a salary stop, a sealing is deleted person by person: the listed account goes and the
    // two others stay under the same operid.
    EXPECT_FALSE(DeletePreparedChanges({*row}));
    EXPECT_EQ(rows("select pri_account from RPT_BG order by rowid"), (QStringList{"209123456780", "123456789048"}));
}

TEST_F(SealingRules, TheRegistersOfThisOperationAndOfTheMonth)
{
    ASSERT_TRUE(handOver({{{"20", "209123456780", "张三", "110101199003070011", "300"}}}));
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("没有基本记录！"));
        // A fund without people brings up a message, a fund with people passes silently.
        EXPECT_FALSE(SealingFundPresent(true));
        EXPECT_TRUE(SealingFundPresent(false));
    }
    threePeople();
    ASSERT_TRUE(check());
    // Works from the people held in FC, so nothing has to be saved first. Two of the three are in
    // the basic fund.
    ReadySealingList(true);
    EXPECT_EQ(FC.PrintType, "0");
    ASSERT_EQ(RptInfo.TotalRecord, 2);
    EXPECT_EQ(RptInfo.TotalNum, 1);
    const auto gridRow = [](int r) {
        QStringList out;
        // Starts at column 1, leaving out column 0 of the grid. Row 0 holds the headings.
        for (int c = 1; c < RptInfo.RptGrid->ColCount(); ++c)
            out << RptInfo.RptGrid->cell(c, r);
        return out.join(u'|');
    };
    EXPECT_EQ(gridRow(0), "ID|Name|Account|CardID|Birth|Sex|FCNY|Reason|Beizhu");
    // The birth date 900307 also stands in the 15-digit id, and the sex is 1 although
    // tb01_private_basic was seeded with 2 for this person.
    EXPECT_EQ(gridRow(2), "2|赵六|123456789048|110101900307001|900307|1|20240620|" + kReason + "|离职");
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("没有补充记录！")).expectMessage(QStringLiteral("保存成功！"));
        // Refused although FC holds a supplementary person: the month's register is built from
        // stored rows, and the save comes after it.
        EXPECT_FALSE(ReadyMonthSealingList(false, QStringLiteral("离职"), kReason, QDate(2024, 6, 20)));
        ASSERT_TRUE(SaveSealing(QStringLiteral("网点")));
    }
    // Stored before the last basic payment: not in the month.
    exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, zy, isZL) "
         "select '1', '20240601', zhlx, pri_account, name, id_card_num, ywlx, zy, isZL from RPT_BG where zhlx = '20'");
    // The sealing stored on 20 June is found on 1 July, so the period runs from the last payment
    // and not from the first of the month. The printed date, reason and note are the ones passed
    // here, not the stored ones.
    ASSERT_TRUE(ReadyMonthSealingList(false, QStringLiteral(" 另 "), QStringLiteral("(2)合并"), QDate(2024, 7, 1)));
    EXPECT_EQ(FC3.PrintType, "1");
    // The earlier register left 0 here; preparing the month's register clears it and puts its own
    // mark in FC3.
    EXPECT_TRUE(FC.PrintType.isEmpty());
    EXPECT_EQ(FC3.BcCount, 1);
    EXPECT_EQ(FC3.CAccount, SuppAccountOf(QStringLiteral("887460931205")));
    EXPECT_EQ(FC3.sEmpAccosBc, "209123456780");
    ASSERT_EQ(RptInfo.TotalRecord, 1);
    EXPECT_EQ(gridRow(1), "1|张三|209123456780|110101199003070011|900307|1|20240701|(2)合并|另");
}

TEST_F(SealingRules, ContactAndPhoneOfTheDisk)
{
    const QString badContact = QStringLiteral("联系人信息不符合规范，请修改！");
    const QString badPhone = QStringLiteral("联系电话信息不符合规范，请及时通过修改信息更正！");
    // Surrounding spaces are ignored in both fields. The contact fails when it is three characters
    // long or contains a digit. The phone may hold digits, hyphens and asterisks or be empty, but
    // a space inside it or a full-width digit is refused.
    const struct {
        const char* contact;
        const char* phone;
        const char* refusal; // empty: passes
    } cases[] = {
        {"王小明经理", "0571-8888*66", ""}, {" 王小明经理 ", " 88886666 ", ""}, {"王小明", "88886666", "c"},
        {"王小明1", "88886666", "c"},    {"王小明经理", "8888 6666", "p"},     {"王小明经理", "8888666６", "p"},
        {"王小明经理", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.contact) + " / " + c.phone);
        ScriptedUi ui;
        const QString refusal = QString::fromLatin1(c.refusal);
        if (!refusal.isEmpty())
            ui.expectMessage(refusal == QStringLiteral("c") ? badContact : badPhone);
        EXPECT_EQ(CheckSealingDiskContact(QString::fromUtf8(c.contact), QString::fromUtf8(c.phone)), refusal.isEmpty());
    }
    EXPECT_EQ(SealingDiskFileName(true), "封存盘片（基本）.xls");
    EXPECT_EQ(SealingDiskFileName(false), "封存盘片（补充）.xls");
}

TEST_F(SealingRules, TheDiskReadsBackWithAnIndependentReader)
{
    threePeople();
    ASSERT_TRUE(check());
    // Replaces the three reasons left by the check. The number in brackets becomes a two-digit
    // code on the disk, so (5) is expected as 05 in the rows of both funds.
    FC.sReasons = QStringList(2, QStringLiteral("(5)解散")).join(u';');
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("导出盘片成功！")).expectMessage(QStringLiteral("导出盘片成功！"));
    ASSERT_TRUE(ExportSealingDisk(true, false, QStringLiteral(" 王小明经理 "), QStringLiteral("0571-88886666"),
                                  dir.file(QStringLiteral("jb.xls"))));
    // The header line is the trimmed contact, the phone and the number of people. Each row has its
    // number, the account, the letter A, the id with 18 digits and the reason code; 赵六's short id
    // is converted, 张三's is left as it is.
    EXPECT_EQ(disk(dir.file(QStringLiteral("jb.xls"))),
              (QStringList{"王小明经理|0571-88886666|2", "1|123456789012|A|110101199003070011|05",
                           "2|123456789048|A|" + Id15To18(kId15) + "|05"}));
    // The same export to a name ending in xlsx must be readable too.
    ASSERT_TRUE(ExportSealingDisk(false, false, QStringLiteral("王小明经理"), QStringLiteral("1"),
                                  dir.file(QStringLiteral("bc.xlsx"))));
    EXPECT_EQ(disk(dir.file(QStringLiteral("bc.xlsx"))),
              (QStringList{"王小明经理|1|1", "1|209123456780|A|110101199003070011|05"}));
}

TEST_F(SealingRules, OnlySupplementaryPeopleGiveAnEmptyBasicDiskAndTheMonthNeedsStoredRows)
{
    ASSERT_TRUE(handOver({{{"20", "209123456780", "张三", "110101199003070011", "300"}}}));
    ASSERT_TRUE(check());
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("导出盘片成功！")).expectMessage(QStringLiteral("没有基本记录！"));
    // A fund without people still gives a disk for this operation, with a count of 0 and no rows.
    ASSERT_TRUE(ExportSealingDisk(true, false, QStringLiteral("王小明经理"), {}, dir.file(QStringLiteral("jb.xls"))));
    EXPECT_EQ(disk(dir.file(QStringLiteral("jb.xls"))), QStringList{"王小明经理||0"});
    // The second argument asks for the month's disk. Nothing is stored yet, so it is refused and
    // no file is left behind.
    EXPECT_FALSE(ExportSealingDisk(true, true, QStringLiteral("王小明经理"), {}, dir.file(QStringLiteral("m.xls"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("m.xls"))));
    // Stored: the month's disk reads the sealing's own reason from its rows.
    threePeople();
    ASSERT_TRUE(check(QStringLiteral("(3)分立")));
    ui.expectMessage(QStringLiteral("保存成功！")).expectMessage(QStringLiteral("导出盘片成功！"));
    ASSERT_TRUE(SaveSealing(QStringLiteral("网点")));
    ASSERT_TRUE(ExportSealingDisk(true, true, QStringLiteral("王小明经理"), {}, dir.file(QStringLiteral("m.xls"))));
    // The reason (3) given to the check comes back as 03, and the two basic people are numbered
    // afresh although they were first and third in the sealing.
    EXPECT_EQ(disk(dir.file(QStringLiteral("m.xls"))),
              (QStringList{"王小明经理||2", "1|123456789012|A|110101199003070011|03",
                           "2|123456789048|A|" + Id15To18(kId15) + "|03"}));
}

TEST_F(SealingRules, AMissingOrUnreadableTemplateWritesNothing)
{
    threePeople();
    ASSERT_TRUE(check());
    // Points the program at the test's empty folder, so the template is not found there.
    SysInfo.AppPath = dir.path();
    ScriptedUi ui;
    // Missing, then unreadable: the same refusal.
    ui.expectMessage(QStringLiteral("导出模版打开失败！"), IDOK, MsgIcon::Error)
        .expectMessage(QStringLiteral("导出模版打开失败！"), IDOK, MsgIcon::Error);
    EXPECT_FALSE(ExportSealingDisk(true, false, QStringLiteral("王小明经理"), {}, dir.file(QStringLiteral("a.xls"))));
    // QFile does not create folders, so the one for the template has to exist before the open.
    QDir(dir.path()).mkpath(QStringLiteral("Interface"));
    QFile bad(zkw::office::templatePath(dir.path(), zkw::office::kSealingDiskTemplate));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // JSON cut off inside an array, so the template can be opened but not parsed.
    bad.write("{\"cells\": [");
    // Closing flushes the text to disk; the export must find the broken content and not an empty
    // file.
    bad.close();
    EXPECT_FALSE(ExportSealingDisk(true, false, QStringLiteral("王小明经理"), {}, dir.file(QStringLiteral("a.xls"))));
    // Neither failed attempt may leave a started workbook under the chosen name.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a.xls"))));
}

} // namespace
