// The batch unsealing's rules: the candidates, a candidate put into the list, the workbook import, the
// salary fetch, the list checks with the download guard, and the submission of both files.

#include "BatchUnsealingFixture.h"
#include "IdCard.h"
#include "ImportSheets.h"
#include "Workbook.h"

#include <QStringEncoder>

using namespace zkwtest;
using zkw::ui::MsgIcon;
using zkw::workbook::Sheet;

namespace {

// The column order matters beyond the header: the tests replace single cells by index, from 0 for
// the type to 6 for the date.
const QStringList kHeader{"账户类型", "公积金账号", "姓名", "身份证号", "工资基数", "缴存比例", "填表日期"};
// 吴二, basic, as the export of the candidates writes him.
const QStringList kWu{"基本", "100000022205", "吴二", kId4, "6000", "7", "2024-06-15"};
// The salary stays blank because the import refuses one in a supplementary row, and 5 is the ratio
// that matches the unit's own.
const QStringList kZhouSupp{"补充", "209100000012", "周一", kIdX, "", "5", "2024-06-15"};

// UnsealRow leaves the first cell blank, while imported rows carry their position there. This
// works on its own copy and fills in 1, 2, 3 and so on, so that whole lists can be compared.
UnsealRows numbered(UnsealRows rows)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i][0] = QString::number(i + 1);
    return rows;
}

// Import tests build a workbook with book() or write(), then call import(), which checks it
// against the open candidate query and appends to `list`. Since rows are appended, a test with
// several cases has to reset `list` itself.
class BatchUnsealing : public BatchUnsealingFixture {
protected:
    // A workbook: the header row, then the rows (an empty list is an empty row).
    QString book(const QList<QStringList>& data, const QString& name = QStringLiteral("qf.xls"))
    {
        return write(SheetOf(kHeader, data), name);
    }
    QString write(const Sheet& sheet, const QString& name) { return WriteSheet(sheet, dir.file(name)); }
    bool import(const QString& file) { return ImportUnsealList(dm->aqZGZH, list, file); }
    // One line per logged person in the order of insertion. In SQLite, joining a NULL makes the
    // whole text NULL, so a missing remark is turned into an empty one first.
    QStringList logged()
    {
        return rows("select operid || ' ' || zhlx || ' ' || pri_account || ' ' || salary || ' ' || proportion || ' ' || "
                    "month_pay || ' ' || result || ' [' || ifnull(remark, '') || ']' from ZLOperSerial order by rowid");
    }

    UnsealRows list;
};

} // namespace

TEST_F(BatchUnsealing, CandidatesAreTheSealedAccountsNarrowedByEachField)
{
    exec("insert into department (masterid, deptid, deptname) values ('000', '01', '一部'), ('01', '0101', '一组'), "
         "('0101', '01', '环'), ('000', '02', '二部')");
    exec("insert into employee (empid, pri_account, alias) values ('E1', '100000022205', '吴_二'), ('E2', '100000033205', ''), "
         "('E3', '100000044205', '')");
    exec("insert into deptemp (deptid, empid, orderid) values ('0101', 'E1', 1), ('01', 'E2', 2), ('02', 'E3', 3)");
    // A parent loop (01 below 0101 below 01) ends the walk.
    const QList<DeptLink> depts{{"01", "000"}, {"0101", "01"}, {"01", "0101"}, {"02", "000"}};
    // The department itself comes first, then those below it, each once although 01 turns up again
    // below 0101. A DeptLink names the department before its parent, the reverse of the column
    // order in the insert above.
    EXPECT_EQ(GetAllDep("01", depts), QStringList({"01", "0101"}));
    const auto accounts = [this] {
        QStringList out;
        for (int r = 0; r < dm->aqZGZH.recordCount(); ++r)
            out << dm->aqZGZH.value(r, "pri_account").toString();
        return out.join(u' ');
    };
    // Account and name match on a part of the value, and blanks around the account are dropped:
    // "0000002" is found in 100000022205 and in 209100000023. Department 01 also covers 0101,
    // while 000 returns even people linked to no department. The quoted name in the last case is
    // compared as plain text and finds nobody.
    const struct {
        UnsealFilter filter;
        const char* expected;
    } cases[] = {
        {{}, "100000022205 100000033205 100000044205 100000055205 209100000012 209100000023 209100000067"},
        {{.zhlx = "20"}, "209100000012 209100000023 209100000067"},
        {{.account = " 0000002 "}, "100000022205 209100000023"},
        {{.name = "娜娜"}, "100000044205"},
        {{.idNumber = kId3}, "100000033205"}, // held in its 15-character form
        {{.idNumber = Id18To15(kId4)}, "100000022205 209100000023"}, // the supplementary account is his too
        {{.empid = "E"}, "100000022205 100000033205 100000044205"},
        {{.alias = "_"}, "100000022205"}, // "_" matches itself only
        {{.hjState = "990d"}, "100000033205"},
        {{.deptid = "01"}, "100000022205 100000033205"},
        {{.deptid = "000"}, "100000022205 100000033205 100000044205 100000055205 209100000012 209100000023 209100000067"},
        {{.name = "'; drop table tb02_private; --"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        openCandidates(c.filter, depts);
        EXPECT_EQ(accounts(), QString::fromUtf8(c.expected));
    }
}

// "存入列表": each refusal with its message, and QF_INFO as the unsealing dialog gets it.
TEST_F(BatchUnsealing, PutIntoListRefusalsAndTheDialogsInput)
{
    const UnsealRows listed{UnsealRow("基本公积金", "100000033205", "郑三", kId3, "4800", "12", "576")};
    const auto candidate = [](const char* zhlx, const char* account, const char* lastPay) {
        return std::optional<UnsealCandidate>(UnsealCandidate{QString::fromLatin1(zhlx), QString::fromLatin1(account),
                                                              "某人", kId1, "260", QString::fromLatin1(lastPay)});
    };
    // Each candidate's month is compared with the unit account of its own type. That is why 202405
    // is refused for a supplementary account, where the unit stands at 202404, although the basic
    // unit account has reached 202405.
    const struct {
        std::optional<UnsealCandidate> current;
        const char* message;
        MsgIcon icon;
    } refusals[] = {
        {std::nullopt, "请选择要处理的信息！", MsgIcon::Information},
        {candidate("10", "100000033205", "202405"), "该公积金账号在列表中已存在!", MsgIcon::Information},
        {candidate("10", "100000055205", "202406"), "职工末次汇缴月份（202406）超过单位末次汇缴月份（202405），不允许启封！",
         MsgIcon::Error},
        {candidate("20", "209100000012", "202405"), "职工末次汇缴月份（202405）超过单位末次汇缴月份（202404），不允许启封！",
         MsgIcon::Error},
        // 吴二's basic account is sealed itself.
        {candidate("20", "209100000023", "202404"),
         "未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！", MsgIcon::Error},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        // Leftovers from an earlier person. Even a refused call has to clear them, or an old
        // remark would travel on to the next person.
        QF_INFO.isPLQF = true;
        QF_INFO.remark = "old";
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(r.message), IDOK, r.icon);
        EXPECT_FALSE(PrepareUnsealCandidate(r.current, listed));
        EXPECT_TRUE(QF_INFO.remark.isEmpty());
    }

    ScriptedUi ui;
    // The candidate's month equals the unit's 202404, which is allowed; only a later month is
    // refused.
    ASSERT_TRUE(PrepareUnsealCandidate(candidate("20", "209100000012", "202404"), listed));
    // Most values are copied from the candidate, such as 260 for the deposit, but a supplementary
    // account has no salary of its own: 5200 is read from 周一's basic account. isPLSubmit stays
    // false until the dialog confirms the person.
    EXPECT_EQ(QStringList({QF_INFO.Account, QF_INFO.Name, QF_INFO.id, QF_INFO.ZHLX, QF_INFO.yjce, QF_INFO.salary,
                           QF_INFO.lastPayMonth}),
              QStringList({"209100000012", "某人", kId1, "20", "260", "5200", "202404"}));
    EXPECT_TRUE(QF_INFO.isPLQF);
    EXPECT_FALSE(QF_INFO.isPLSubmit);

    // Without a supplementary unit account the month is unknown: the user is told, and the person passes.
    exec("delete from tb07_unit where zhlx = '20'");
    ui.expectMessage("获取单位末次汇缴月份失败,请先下载单位账户信息！");
    EXPECT_TRUE(PrepareUnsealCandidate(candidate("20", "209100000012", "202404"), listed));
}

TEST_F(BatchUnsealing, ImportRefusesAtTheFirstBadRowWithItsMessage)
{
    struct Case {
        QStringList row;
        const char* message;
        MsgIcon icon = MsgIcon::Information;
    };
    // The cases follow the columns from left to right, then the match with the candidates, the
    // month and the duplicate. In the month case the message names the person instead of the row
    // and carries the error icon. For the salary, 2589.99 is refused here, while another test has
    // 2590 accepted.
    const Case cases[] = {
        {With(kWu, 0, "基本户"), "导入失败!第3行第1列的账户类型格式错误!"},
        {With(kWu, 1, "10000002220"), "导入失败!第3行第2列的公积金账号必须为12位！"},
        {With(kWu, 1, "1000000A2205"), "导入失败!第3行第2列的公积金账号不是数字！"},
        {With(kWu, 1, "100000022206"), "导入失败!第3行第2列的基本公积金账号格式错误！"},
        {With(kZhouSupp, 1, "208100000012"), "导入失败!第3行第2列的补充公积金账号格式错误！"},
        {With(kWu, 2, "吴二二二二二二二二"), "导入失败!第3行第3列的姓名为空或者过长！"}, // 9 characters
        {With(kZhouSupp, 4, "5200"), "导入失败!第3行第5列的补充工资由系统自动获取！"},
        {With(kWu, 4, ""), "导入失败!第3行第5列的工资是空的！"},
        {With(kWu, 4, "六千"), "导入失败!第3行第5列的工资不是合法的数字！"},
        {With(kWu, 4, "0"), "导入失败!第3行第5列的工资必须大于0！"},
        {With(kWu, 4, "1000000"), "导入失败!第3行第5列的工资超过最大上限！"},
        {With(kWu, 4, "1e20"), "导入失败!第3行第5列的工资超过最大上限！"},
        {With(kWu, 4, "440305199202291231"), "导入失败!第3行第5列的工资超过最大上限！"},
        {With(kWu, 4, "2589.99"),
         "导入失败!第3行第5列的工资低于2590元，请剔除后重新导入，若职工实际收入确实低于下限，请至柜面办理。"},
        {With(kZhouSupp, 5, "3"), "导入失败!第3行缴存比例与单位缴存比例不符！"},
        {With(kWu, 6, "15/06/2024"), "导入失败!第3行第7列不是正确的日期格式！"},
        {With(kWu, 2, "吴三"), "导入失败!第3行数据不符合启封条件！"},
        {With(kWu, 3, kId1), "导入失败!第3行数据不符合启封条件！"},
        {{"基本", "100000011205", "周一", kIdX, "5200", "", "2024-06-15"}, "导入失败!第3行数据不符合启封条件！"}, // not sealed
        {{"基本", "100000055205", "陈五", "110101199505050057", "3500", "", "2024-06-15"},
         "职工【陈五】末次汇缴月份（202406）超过单位末次汇缴月份（202405），不允许启封！", MsgIcon::Error},
        {{"基本", "100000044205", "欧阳娜娜丽丽莎莎", kId2, "3000", "", "2024-06-15"}, "导入失败!第3行数据在列表中已存在!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The list already holds 欧阳娜娜丽丽莎莎 (8 characters).
        list = {UnsealRow("基本公积金", "100000044205", "欧阳娜娜丽丽莎莎", kId2, "3000", "12", "360")};
        // The header is row 1 and the good row is row 2, so the case sits in row 3, the number in
        // the messages. The good row after it must never be reached.
        const QString file = book({kWu, c.row, kWu});
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, c.icon);
        EXPECT_FALSE(import(file));
        // The import does not undo rows it has already taken: the row present beforehand and the
        // good row 2 both remain.
        ASSERT_EQ(list.size(), 2); // the row before stays
        EXPECT_EQ(list[1].value(kUnAccount), "100000022205");
    }
}

// A plain number in the date column is no date: the date message, not an error of the program.
TEST_F(BatchUnsealing, ImportNumberInTheDateColumnGetsTheDateMessage)
{
    // The date cell is cut off so that a numeric one can take its place. Sheet row 1 is the row
    // that the message calls 2.
    Sheet sheet = SheetOf(kHeader, {kWu.mid(0, 6)});
    sheet.setNumber(1, 6, 20240615);
    const QString file = write(sheet, "number.xlsx");
    ScriptedUi ui;
    ui.expectMessage("导入失败!第2行第7列不是正确的日期格式！", IDOK, MsgIcon::Information);
    EXPECT_FALSE(import(file));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(BatchUnsealing, ImportTakesMatchingRowsWhateverTheIdForm)
{
    Sheet sheet = SheetOf(kHeader, {
        // 15 characters typed for an 18-character record; a basic row's ratio cell is ignored; a date cell.
        {"基本", "100000022205", "吴二", Id18To15(kId4), "6000.00", "7", ""},
        {}, // skipped
        // 18 characters typed for a 15-character record; the salary at the minimum.
        {"基本", "100000033205", "郑三", kId3, "2590", "", "2024-6-15 8:30"},
        {"补充", "209100000012", "周一", kIdX, "", "5", "2024-06-15"},
        {"基本", "100000044205", "欧阳娜娜丽丽莎莎", kId2, "3000", "", "2024-06-15"},
    });
    // Fills the date left blank in the first data row with a real date cell, which is accepted
    // just like the typed dates in the other rows.
    sheet.setDate(1, 6, QDate(2024, 6, 14));
    const QString file = write(sheet, "rows.xlsx");
    ScriptedUi ui;
    ui.expectMessage("导入成功！", IDOK, MsgIcon::Information);
    EXPECT_TRUE(import(file));
    // The deposit is twice the rounded share: 2590 at 12% is 310.8, rounded to 311, which gives
    // 622. The ID stays as typed, "6000.00" becomes 6000, and the time after a date is dropped.
    // The supplementary row has no deposit until its salary is fetched, and the empty row uses up
    // no number.
    EXPECT_EQ(list, numbered({UnsealRow("基本公积金", "100000022205", "吴二", Id18To15(kId4), "6000", "12", "1440", "20240614"),
                              UnsealRow("基本公积金", "100000033205", "郑三", kId3, "2590", "12", "622"),
                              UnsealRow("补充公积金", "209100000012", "周一", kIdX, "", "5", ""),
                              UnsealRow("基本公积金", "100000044205", "欧阳娜娜丽丽莎莎", kId2, "3000", "12", "720")}));
}

// A supplementary row's ratio: the unit's own, or any of the year's when the unit may choose; none
// without a supplementary unit account.
TEST_F(BatchUnsealing, ImportSupplementaryRatioByTheUnitsFlag)
{
    // With the flag set, blanks around it ignored, the unit may use 3 as well as its own 5, but 4
    // is still refused because it is not among the year's ratios.
    const struct {
        const char* wtFlag; // nullptr: no supplementary unit account
        const char* ratio;
        bool taken;
    } cases[] = {{"0", "5", true}, {"0", "3", false}, {" 1 ", "3", true}, {" 1 ", "4", false}, {nullptr, "5", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wtFlag ? c.wtFlag : "none") + " " + c.ratio);
        // Each case changes or deletes the unit account, so the savepoint restores it for the next
        // one. Rolling back to a savepoint leaves it open, which is why it also has to be
        // released.
        exec("savepoint s");
        if (c.wtFlag)
            exec("update tb07_unit set wt_flag = ? where zhlx = '20'", {QString::fromLatin1(c.wtFlag)});
        else
            exec("delete from tb07_unit where zhlx = '20'");
        list.clear();
        const QString file = book({With(kZhouSupp, 5, QString::fromLatin1(c.ratio))});
        ScriptedUi ui;
        // A missing unit account gives two messages: first that the month is unknown, which does
        // not stop the import, then the refusal of the ratio.
        if (!c.wtFlag)
            ui.expectMessage("获取单位末次汇缴月份失败,请先下载单位账户信息！");
        ui.expectMessage(c.taken ? "导入成功！" : "导入失败!第2行缴存比例与单位缴存比例不符！");
        EXPECT_EQ(import(file), c.taken);
        EXPECT_EQ(list.size(), c.taken ? 1 : 0);
        exec("rollback to s");
        exec("release s");
    }
}

TEST_F(BatchUnsealing, ImportWithoutCandidatesOrRowsChangesNothing)
{
    const UnsealRows before{UnsealRow("基本公积金", "100000044205", "欧阳娜娜丽丽莎莎", kId2, "3000", "12", "360")};
    list = before;
    {
        ScriptedUi ui;
        ui.expectMessage("您选择的EXCEL文件是空的,请重新选择！");
        EXPECT_FALSE(import(book({})));
    }
    openCandidates({.name = "没有这个人"});
    {
        ScriptedUi ui; // refused before the format help and the open dialog
        ui.expectMessage("没有可以启封的职工！");
        // Called without a file, so the user would normally be asked for one. With no candidates
        // it ends before that, and no file dialog is scripted.
        EXPECT_FALSE(ImportUnsealList(dm->aqZGZH, list));
    }
    EXPECT_EQ(list, before);
}

// "获取工资": the basic twins' salaries; a twin that is not normal is reported and skipped; a twin whose
// salary is 0 ends the fetch without a word.
TEST_F(BatchUnsealing, FetchSalariesFromTheBasicTwins)
{
    // 吴二's basic account is sealed, so he is reported and keeps a blank salary while the fetch
    // goes on. 周一 gets 5200 and, at 5%, 260 twice, which is 520. The basic row is neither changed
    // nor counted.
    UnsealRows rows{UnsealRow("补充公积金", "209100000023", "吴二", kId4, "", "5", ""),
                    UnsealRow("补充公积金", "209100000012", "周一", kIdX, "", "5", ""),
                    UnsealRow("基本公积金", "100000033205", "郑三", kId3, "4800", "12", "1152")};
    {
        ScriptedUi ui;
        ui.expectMessage("第1行补充账号：209100000023,对应的基本账户状态异常，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！",
                         IDOK, MsgIcon::Error);
        ui.expectMessage("获取工资完成，共更新了1条补充启封记录，请核对！");
        FetchUnsealSalaries(rows);
    }
    EXPECT_EQ(rows[0][kUnSalary], "");
    EXPECT_EQ(rows[1][kUnSalary] + u'/' + rows[1][kUnDeposit], "5200/520");
    EXPECT_EQ(rows[2][kUnSalary] + u'/' + rows[2][kUnDeposit], "4800/1152");

    // 孙六's basic account is in the normal state but has a salary of 0. He is placed before 周一,
    // whose cells are blanked again, to show that no row after him is reached.
    rows.insert(1, UnsealRow("补充公积金", "209100000067", "孙六", "110101199606060066", "", "5", ""));
    rows[2][kUnSalary] = rows[2][kUnDeposit] = "";
    {
        ScriptedUi ui;
        ui.expectMessage({}, IDOK, MsgIcon::Error);
        FetchUnsealSalaries(rows);
    }
    // The 0 is written to the row before the fetch stops, so the list does not come back
    // unchanged. The completion message is missing too.
    EXPECT_EQ(rows[1][kUnSalary], "0");
    EXPECT_EQ(rows[2][kUnSalary], ""); // after the stop
    UnsealRows none;
    ScriptedUi ui;
    ui.expectMessage("请先把需要启封的人员存放到下面的列表中！", IDOK, MsgIcon::Error);
    FetchUnsealSalaries(none);
}

TEST_F(BatchUnsealing, ListChecksInOrderThenTheRemittanceQuestion)
{
    const QStringList good = UnsealRow("基本公积金", "100000022205", "吴二", kId4, "6000", "12", "1440");
    // The bad row always follows a good one, so the 2 in each message shows that checking goes on
    // past the first row and reports the position in the list.
    const struct {
        QStringList second;
        const char* message;
    } cases[] = {
        {With(good, kUnId, " "), "第2行证件号码不能为空！"},
        {With(good, kUnSalary, ""), "第2行请先获取工资！"},
        {With(good, kUnSalary, "6千"), "第2行工资基数错误！"},
        {With(good, kUnSalary, "0.00"), "第2行工资基数不能为0！"},
        {With(good, kUnRatio, "7.5"), "第2行缴存比例错误！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(c.message), IDOK, MsgIcon::Error);
        EXPECT_FALSE(CheckUnsealList({good, c.second}));
    }
    {
        ScriptedUi ui;
        ui.expectMessage("请先把需要启封的人员存放到下面的列表中！", IDOK, MsgIcon::Error);
        EXPECT_FALSE(CheckUnsealList({}));
    }
    const UnsealRows both{good, UnsealRow("补充公积金", "209100000012", "周一", kIdX, "5200", "5", "520")};
    // The month in the question is the one after the unit's last paid month, worked out for each
    // type: 202405 leads to 06 and 202404 to 05. Any answer but OK counts as a failed check.
    for (const int answer : {IDOK, IDCANCEL}) {
        ScriptedUi ui;
        ui.expectMessage("贵单位基本账户汇缴至2024年05月，员工启封后将参与06月份汇缴,\r"
                         "贵单位补充账户汇缴至2024年04月，员工启封后将参与05月份汇缴,\r是否启封？",
                         answer, MsgIcon::Information);
        EXPECT_EQ(CheckUnsealList(both), answer == IDOK);
    }
    // Without a supplementary unit account the question is not asked.
    exec("delete from tb07_unit where zhlx = '20'");
    ScriptedUi ui;
    // An unknown month fails the whole list here, whereas putting a single candidate into the list
    // only warns and lets the person pass.
    ui.expectMessage("获取单位末次汇缴月份失败,请先下载单位账户信息！");
    EXPECT_FALSE(CheckUnsealList(both));
}

// A success logged after the last staff download means the local data is stale for that person.
TEST_F(BatchUnsealing, DownloadGuard)
{
    SysInfo.ZGXXTime = QStringLiteral("20240610");
    // Only C blocks. A succeeded on the day of the download itself, which is not later than it,
    // and B is later but failed, so neither has made the local data out of date.
    exec("insert into ZLOperSerial (operid, pri_account, result, workdate) values "
         "('A', '100000022205', '1', '20240610'), ('B', '100000033205', '0', '20240612'), ('C', '209100000012', '1', '20240612')");
    const UnsealRows rows{UnsealRow("基本公积金", "100000022205", "吴二", kId4, "6000", "12", "1440"),
                          UnsealRow("基本公积金", "100000033205", "郑三", kId3, "4800", "12", "1152"),
                          UnsealRow("补充公积金", "209100000012", "周一", kIdX, "5200", "5", "520")};
    {
        ScriptedUi ui;
        EXPECT_TRUE(CheckUnsealDownloadGuard(rows.mid(0, 2)));
    }
    ScriptedUi ui;
    ui.expectMessage("操作失败!第3行，姓名:周一，账号：209100000012，已存在变更记录，请在成功下载数据后进行操作！", IDOK,
                     MsgIcon::Error);
    EXPECT_FALSE(CheckUnsealDownloadGuard(rows));
}

class BatchUnsealingSubmit : public BatchUnsealing {
protected:
    void SetUp() override
    {
        // The base SetUp creates the database these rows go into. P2 carries an account that
        // differs from the submitted one on purpose, so only the ID together with the type can
        // match it.
        BatchUnsealing::SetUp();
        // Prepared (counter) unsealing rows: 吴二's by account, 周一's supplementary by ID and type, and 周一's basic one.
        exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) values "
             "('P1', '20240601', '10', '100000022205', '吴二', ?, '3', '0'),"
             "('P2', '20240601', '20', '209999999999', '周一', ?, '3', ''),"
             "('P3', '20240601', '10', '100000011205', '周一', ?, '3', null)",
             {kId4, kIdX, kIdX});
    }
    // Scripts the two questions in the order they are asked and submits rows_. The result has
    // outcomes only if the confirmation was Yes, so the same helper also serves the "No" case.
    void submit(int confirm = IDYES)
    {
        ScriptedUi ui;
        ui.expectMessage({}, IDOK, MsgIcon::Information); // the remittance months
        ui.expectMessage("直联业务，提交正式受理，您是否确认提交？", confirm);
        EXPECT_EQ(!SubmitBatchUnsealing(rows_).outcomes.isEmpty(), confirm == IDYES);
    }
    // The supplementary row stands first, so the basic file can only go out first if the
    // submission sorts by type. The list is const: accepted rows are taken out by the caller
    // afterwards.
    const UnsealRows rows_{UnsealRow("补充公积金", "209100000012", "周一", kIdX, "5200", "5", "520"),
                           UnsealRow("基本公积金", "100000022205", "吴二", kId4, "6000", "12", "1440"),
                           UnsealRow("基本公积金", "100000033205", "郑三", kId3, "2590.5", "12", "622")};
};

// The uploaded file is encoded in GB18030 while the source text is UTF-8, so the expected content
// is converted before the bytes are compared.
QByteArray gb(const char* text) { return QStringEncoder("GB18030").encode(QString::fromUtf8(text)); }

// Two files, the basic one first, each with its result box; the prepared rows replaced by the new ones.
TEST_F(BatchUnsealingSubmit, BasicThenSupplementaryFileEachWithItsBox)
{
    submit();
    EXPECT_EQ(uploads, QStringList({"启封 1 2", "启封 2 1"}));
    EXPECT_EQ(boxes, QStringList({"1/A00", "1/A00"}));
    ASSERT_EQ(sent.size(), 2);
    // The first line holds the unit account, the type and the number of people. In each person's
    // line the deposit is followed by its two halves: 1440 as 720 and 720, 622 as 311 and 311. 郑三
    // goes out with the 18-character ID from the list, not the short one in his record.
    EXPECT_EQ(sent[0], gb("887460931205<>1<>2<>\r\n"
                          "1<>2<><>100000022205<><>12<>12<><><>1440<>01A<>440305199202291231<><><>720<>720<>6000<>6000<><><><><><>01<>\r\n"
                          "2<>2<><>100000033205<><>12<>12<><><>622<>01A<>320102198808080883<><><>311<>311<>2590.5<>2590.5<><><><><><>01<>\r\n"));
    EXPECT_EQ(sent[1], gb("209887460932<>2<>1<>\r\n"
                          "1<>2<><>209100000012<><>5<>5<><><>520<>01A<>11010119800101103X<><><>260<>260<>5200<>5200<><><><><><>01<>\r\n"));
    // P1 is replaced through its account and P2 through ID and type. P3 has the same ID as P2 but
    // is basic, and 周一's basic account was not submitted, so it has to stay.
    EXPECT_EQ(rows("select operid from RPT_BG where operid like 'P%' order by operid"), QStringList{"P3"});
    const QStringList ops = rows("select distinct operid from RPT_BG where isZL = '1' order by rowid");
    EXPECT_EQ(ops.size(), 2); // an operation id per file
    EXPECT_EQ(rows("select zhlx || ' ' || pri_account || ' ' || yjce || ' ' || salary || ' ' || proportion from RPT_BG "
                   "where isZL = '1' order by rowid"),
              QStringList({"10 100000022205 1440 6000 12", "10 100000033205 622 2590.5 12", "20 209100000012 520 5200 5"}));
    // The log uses one operation id for both files, unlike RPT_BG, where each file has its own.
    EXPECT_EQ(logged(), QStringList({"T20240615009 10 100000022205 6000 12 1440 1 []", "T20240615009 10 100000033205 2590.5 12 622 1 []",
                                     "T20240615009 20 209100000012 5200 5 520 1 []"}));
}

// The basic file accepted, the supplementary one refused: a message names both funds and only the refused
// person stays in the list, numbered again.
TEST_F(BatchUnsealingSubmit, AnAcceptedFileLeavesTheListARefusedOneStays)
{
    refusedType = QStringLiteral("2");
    ScriptedUi ui;
    ui.expectMessage({}, IDOK, MsgIcon::Information); // the remittance months
    ui.expectMessage("直联业务，提交正式受理，您是否确认提交？", IDYES);
    ui.expectMessage("基本公积金已受理，补充公积金未受理。已受理的人员已从列表中移除，其余人员仍在列表中。");
    // This local result hides the fixture's member of the same name, which holds the uploaded
    // files.
    const RecordSendResult sent = SubmitBatchUnsealing(rows_);
    EXPECT_EQ(boxes, QStringList({"1/A00", "0/A00"}));
    EXPECT_EQ(sent.accepted, QStringList({"100000022205", "100000033205"}));
    UnsealRows left = rows_;
    // Removal is a separate step that matches the accepted accounts against the given column and
    // numbers the remaining rows from 1.
    DropAcceptedRows(left, kUnAccount, sent.accepted);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].value(kUnAccount), "209100000012");
    EXPECT_EQ(left[0].value(kUnNo), "1");
}

TEST_F(BatchUnsealingSubmit, RefusedFilesLogEachPersonAndUnansweredOnesNothing)
{
    isSuccess = 0;
    errorMsg = QStringLiteral("启封失败|比例不符209100000012");
    // The parts are divided by "|", and a part belongs to the person whose account it contains.
    // The error message above names only 209100000012, so the two basic accounts find no part of
    // their own in it and get the whole message.
    recordInfo = QStringLiteral("|账户状态异常100000022205|证件不符100000033205");
    submit();
    EXPECT_EQ(boxes, QStringList({"0/A00", "0/A00"}));
    // The basic file: the message and the person's part of the record details; the supplementary file: the
    // person's part of the message alone.
    EXPECT_EQ(logged(), QStringList({"T20240615009 10 100000022205 6000 12 1440 0 [启封失败|比例不符209100000012;账户状态异常100000022205]",
                                     "T20240615009 10 100000033205 2590.5 12 622 0 [启封失败|比例不符209100000012;证件不符100000033205]",
                                     "T20240615009 20 209100000012 5200 5 520 0 [比例不符209100000012]"}));
    // These are the three prepared rows from SetUp: a refused file neither removes them nor adds
    // its own.
    EXPECT_EQ(rows("select count(*) from RPT_BG"), QStringList{"3"});

    exec("delete from ZLOperSerial");
    boxes.clear();
    uploads.clear();
    // Without an error text, a reply that is not a success counts as no answer. Both files still
    // go out, but nothing is shown or logged, since the outcome is unknown.
    errorMsg.clear();
    submit();
    EXPECT_EQ(uploads.size(), 2);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(logged().isEmpty());

    // "No" at the confirmation sends nothing.
    uploads.clear();
    submit(IDNO);
    EXPECT_TRUE(uploads.isEmpty());
}
