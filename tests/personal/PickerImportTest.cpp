// The staff picker's workbook imports over hand-made .xls and .xlsx files: each refusal in its own cell,
// the run going on, the feedback workbook beside the source and read back by another reader.

#include "../staff/ImportSheets.h"
#include "../staff/OpeningFixture.h"
#include "Amounts.h"
#include "CodeLists.h"
#include "IdCard.h"
#include "PickerImport.h"

#include <QDate>
#include <QProcess>

using namespace zkwtest;
using namespace picker;
using zkw::ui::MsgIcon;

namespace {

// "返回查看": the program's notice throws to end the import without a word.
struct GoBack {};

// These column orders are what the imports read by position, counted from 0. The feedback message
// goes to a fixed column of the business, not to the one after the last heading: a sealing sheet
// has eight columns, for instance, but its message stands in column 10.
const QStringList kListHeader = {"账户类型", "公积金账号", "姓名", "身份证号", "业务类型"};
// After the reason the columns come in groups of four: start month, end month, rate and monthly
// amount, once for each period.
const QStringList kSuppHeader = {"账户类型", "公积金账号", "姓名", "身份证号", "补缴原因", "起始时间1", "结束时间1",
                                 "缴存比例1", "月补缴金额1", "起始时间2", "结束时间2", "缴存比例2", "月补缴金额2"};
const QStringList kSealHeader = {"账户类型", "公积金账号", "姓名", "身份证号", "封存年月", "封存原因", "退工日期", "手机"};
const QStringList kOutHeader = {"账户类型", "公积金账号", "姓名", "身份证号"};

// The cells of the first sheet of an .xlsx as another program reads them (Python's zip and XML), "r,c=text".
QStringList readXlsxElsewhere(const QString& file)
{
    // Positions are turned into zero-based numbers, so cell F8 is reported as "7,5": F counts 6,
    // less 1, and row 8 less 1. Text may stand in the shared string table, where the cell holds an
    // index, or inline in the cell itself; both are resolved. Cells without a value are left out.
    const char* script = R"(
import sys, zipfile, re
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
strings = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        strings.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
for c in sheet.iter('{%s}c' % ns['m']):
    ref = c.get('r'); col = 0
    letters = re.match('[A-Z]+', ref).group(0)
    for ch in letters: col = col * 26 + ord(ch) - 64
    row = int(ref[len(letters):]) - 1
    v = c.find('m:v', ns); is_ = c.find('m:is', ns)
    if c.get('t') == 's': text = strings[int(v.text)]
    elif is_ is not None: text = ''.join(t.text or '' for t in is_.iter('{%s}t' % ns['m']))
    elif v is not None: text = v.text
    else: continue
    sys.stdout.write('%d,%d=%s\n' % (row, col - 1, text))
)";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    // Waits at most 30 seconds. A missing python3 or a workbook the script cannot open gives an
    // empty list, so the contains() checks of the callers fail instead of passing unnoticed.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QString idBornYearsAgo(int years, bool man)
{
    // The birthday is today, so the person has just completed the given number of years. Sequence
    // 001 is odd and stands for a man, 002 is even and stands for a woman. Equal arguments give an
    // equal number on the same day, which lets a test rebuild the ID that SetUp stored.
    const QDate birth = QDate::currentDate().addYears(-years);
    return AddIdCheckDigit(QStringLiteral("110101") + birth.toString(QStringLiteral("yyyyMMdd")) + (man ? "001" : "002"));
}

// Fixture that runs the picker's imports on workbooks written by the test. SetUp stores people,
// opens them as the staff grid in dm->aqZGZH, and import() matches the sheet against that grid.
// Accepted rows come back in list for sealing, supplementary payment and transfer out, and as grid
// row numbers in putIn for pending close. Refusals are read from the feedback workbook in the same
// directory.
class PickerImportTest : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        // The unit's own account, which transferred rows must carry later on.
        SysInfo.Account = QStringLiteral("887460931205");
        // Ten people of pending close age and one below it.
        for (int i = 0; i < 10; ++i)
            person(QStringLiteral("1000001") + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + QStringLiteral("205"),
                   QStringLiteral("退休%1").arg(i),
                   idBornYearsAgo(61 + i, true));
        person(QStringLiteral("100000200205"), QStringLiteral("年轻人"), idBornYearsAgo(30, false));
        person(QStringLiteral("100000201205"), QStringLiteral("欧阳娜娜丽丽莎莎子"), kId3); // 9 characters
        // The hooks are global and would carry over from one test to the next, so both are cleared
        // here.
        ImportRunnerHooks().showHelp = {};
        ImportRunnerHooks().importNotice = {};
        // Opened after the inserts so that the grid contains the people just added.
        openStaff();
    }
    void person(const QString& account, const QString& name, const QString& id)
    {
        // A person needs a row in both tables: the account with its payments here and the ID with
        // the sex below. The sealing test expects these figures again: last paid month 202405,
        // monthly 600, and the balance 100.5 + 20 = 120.50.
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, month_pay, "
             "surplus_def, surplus_liv) values ('10', ?, ?, ?, '010', '202405', 600, 100.5, 20)",
             {account, account, name});
        exec("insert into tb01_private_basic (pri_account, id_card_num, name, salary, sex) values (?, ?, ?, 5000, ?)",
             {account, id, name, IdSexBit(id) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")});
    }
    void openStaff()
    {
        zkw::db::Params params;
        // The fixed order by account makes record 0 the person with 100000100205, which several
        // tests rely on.
        dm->aqZGZH.open(PickerSql({}, {}, {}, {}, params) + QStringLiteral(" order by pri_account"), params);
    }
    // Runs the import of `business` on file; the grid rows that were put in (pending transfer and close).
    bool import(const QString& business, const QString& file, bool retirementRule = false)
    {
        // The run borrows the staff query and the list by pointer, so accepted rows are added to
        // what list already holds and a test clears it when it needs a fresh start.
        PickerImportRun run;
        run.kind = PickerImportKindOf(business);
        run.business = business;
        run.retirementRule = retirementRule;
        run.staff = &dm->aqZGZH;
        run.list = &list;
        // Called with the rows of the staff grid to be put in. If the import refuses the file,
        // putIn keeps its former value.
        run.putIn = [this](const QList<int>& rows) { putIn = rows; };
        return ImportIntoPicker(run, file);
    }
    static QStringList listRow(const QString& account, const QString& name, const QString& id, const char* type = "待销户停缴")
    {
        return {"基本", account, name, id, QString::fromUtf8(type)};
    }
    // Returns account, name and ID joined by "|", which the tests take apart with section(). The
    // name prefix leaves out the younger person and the one with the long name, who would be
    // refused for pending close.
    QStringList tenRows()
    {
        QStringList out;
        for (int r = 0; r < dm->aqZGZH.recordCount(); ++r)
            if (dm->aqZGZH.value(r, "name").toString().startsWith(QStringLiteral("退休")))
                out << dm->aqZGZH.value(r, "pri_account").toString() + u'|' + dm->aqZGZH.value(r, "name").toString() + u'|' +
                           dm->aqZGZH.value(r, "id_card_num").toString();
        return out;
    }

    PickerRows list;
    QList<int> putIn;
};

TEST_F(PickerImportTest, OverAThousandRowsRefusedBeforeAnyRow)
{
    QList<QStringList> rows;
    // 1001 rows is one above the limit.
    for (int i = 0; i < 1001; ++i)
        rows << QStringList{"基本", "123456789012", "张三", kId1, "2024-06", "终止劳动关系", "2024-06-03"};
    const QString file = WriteSheet(SheetOf(kSealHeader, rows), dir.file("封存.xls"));
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("单次批量导入数据条数不能大于1000条"), IDOK, MsgIcon::Error);
    EXPECT_FALSE(import(kSealing, file));
    EXPECT_TRUE(list.isEmpty());
    // The count is checked before the rows are read, so there is no feedback either.
    EXPECT_FALSE(QFile::exists(dir.file("失败反馈.xls")));
}

TEST_F(PickerImportTest, PendingCloseWithOneBadRowListsNobodyUntilTheFeedbackIsMended)
{
    QList<QStringList> rows;
    for (const QString& r : tenRows())
        rows << listRow(r.section(u'|', 0, 0), r.section(u'|', 1, 1), r.section(u'|', 2, 2));
    ASSERT_EQ(rows.size(), 10);
    const QString goodName = rows[6][2];
    // Heading row 0 puts rows[6] in sheet row 7. The account and the ID still fit, and the name
    // alone disagrees with the staff.
    rows[6][2] = QStringLiteral("别人");
    const QString source = WriteSheet(SheetOf(kListHeader, rows), dir.file("待销户.xlsx"));
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("导入失败，详情请查看“失败反馈.xlsx”文件！"));
        EXPECT_FALSE(import(kPendingClose, source, true));
    }
    // Nine rows were good, yet none is put in: a pending close import takes the whole sheet or
    // nothing.
    EXPECT_TRUE(putIn.isEmpty());
    const QString feedback = dir.file("失败反馈.xlsx");
    ASSERT_TRUE(QFile::exists(feedback));
    const QStringList cells = readXlsxElsewhere(feedback);
    // Row 7 is the changed row, and column 5, right after the five data columns, holds the
    // message.
    EXPECT_TRUE(cells.contains(QStringLiteral("7,5=信息不匹配！"))) << cells.join(u' ').toStdString();
    // The feedback repeats the source data, which is what makes it usable as the next import file.
    // Its type follows the source, here .xlsx.
    EXPECT_TRUE(cells.contains(QStringLiteral("1,2=") + rows[0][2]));

    // The user mends the feedback workbook itself and imports it: all ten go in.
    auto mended = zkw::workbook::readWorkbook(feedback);
    ASSERT_TRUE(mended);
    // Just the name is put right. The old message stays in column 5, and the next import must not
    // stumble over it.
    mended->setText(7, 2, goodName);
    WriteSheet(*mended, feedback);
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("导入完毕！"));
        EXPECT_TRUE(import(kPendingClose, feedback, true));
    }
    EXPECT_EQ(putIn.size(), 10);
}

TEST_F(PickerImportTest, ListRowsEachWithItsMessage)
{
    const QString young = idBornYearsAgo(30, false);
    // One fault a row, in the order of the expected messages below. The last row has an empty
    // first column and is passed over without a message.
    const QList<QStringList> rows = {
        listRow("100000100205", "退休0", dm->aqZGZH.value(0, "id_card_num").toString(), "待转出停缴"), // wrong business
        listRow("10000010020", "退休0", kId1),                                                        // 11 digits
        listRow("100000100206", "退休0", kId1),                                                       // basic not 205
        {"补充", "100000100205", "退休0", kId1, "待销户停缴"},                                       // supp not 209
        listRow("100000201205", "欧阳娜娜丽丽莎莎子", kId3),                                             // 9 characters
        listRow("100000100205", "退休0", "1101011980010"),                                            // 13 digits
        listRow("100000100205", "退休0", "110101801301001"),                                          // 15, month 13
        listRow("100000200205", "年轻人", young),                                                     // below the age
        {"", "100000100205", "空", "", "待销户停缴"},                                                  // A empty: skipped
    };
    const QString source = WriteSheet(SheetOf(kListHeader, rows), dir.file("列表.xls"));
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("导入失败，详情请查看“失败反馈.xls”文件！"));
        EXPECT_FALSE(import(kPendingClose, source, true));
    }
    const auto fb = zkw::workbook::readWorkbook(dir.file("失败反馈.xls"));
    ASSERT_TRUE(fb);
    // The first letter tells the column of the message: F is column 5 and O is column 14. A wrong
    // business goes to F, the other refusals here go to O, and a lone "O" means that both columns
    // are empty.
    const QStringList expected = {"F业务类型错误！", "O公积金账号必须12位！", "O基本公积金账号格式错误！", "O补充公积金账号格式错误！",
                                  "O姓名为空或者过长！", "O身份证号码位数错误！", "O身份证号码不合法！",
                                  "O该职工不符合法定退休年龄（男60足岁、女50足岁）！", "O"};
    for (int i = 0; i < expected.size(); ++i) {
        // The heading takes row 0, so item i is in sheet row i + 1; the failure text gives the
        // number a spreadsheet shows, i + 2.
        const QString got = fb->text(i + 1, 5).isEmpty() ? u'O' + fb->text(i + 1, 14) : u'F' + fb->text(i + 1, 5);
        EXPECT_EQ(got, expected[i]) << "row " << i + 2;
    }
}

TEST_F(PickerImportTest, SameRowTwiceMarkedRepeatedWithoutFailing)
{
    const QString r = tenRows().first();
    const QStringList row = listRow(r.section(u'|', 0, 0), r.section(u'|', 1, 1), r.section(u'|', 2, 2));
    const QString source = WriteSheet(SheetOf(kListHeader, {row, row}), dir.file("重复.xlsx"));
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("导入完毕！"));
    // A repeated row does not fail the pending close import; the person is put in once. Sealing
    // treats the same case as an error, as its test shows.
    EXPECT_TRUE(import(kPendingClose, source, true));
    EXPECT_EQ(putIn.size(), 1);
}

TEST_F(PickerImportTest, SupplementaryAmountsAndMonths)
{
    const QString a = QStringLiteral("100000100205");
    const QString n = dm->aqZGZH.value(0, "name").toString();
    const QString id = dm->aqZGZH.value(0, "id_card_num").toString();
    // Rows 1 and 5 are good. Row 2 has the odd amount 301, row 3 runs 13 months from 202301 to
    // 202401, row 4 has an unknown reason, row 6 starts after it ends, and row 7 has a name that
    // does not match. Row 5 also mixes several ways of writing a month.
    const QList<QStringList> rows = {
        {"基本", a, n, id, "1", "202301", "202312", "12", "300"},
        {"基本", a, n, id, "1", "202301", "202312", "12", "301"},
        {"基本", a, n, id, "1", "202301", "202401", "12", "300"},
        {"基本", a, n, id, "7", "202301", "202312", "12", "300"},
        {"基本", a, n, id, "2", "2023-01-01", "2023-03", "12", "300", "202305", "202305", "5", "100"},
        {"基本", a, n, id, "1", "202312", "202301", "12", "300"},
        {"基本", a, "别人", id, "1", "202301", "202301", "12", "300"},
    };
    zkw::workbook::Sheet sheet = SheetOf(kSuppHeader, rows);
    // Sheet row 5, column 6 is the first end month of the fifth data row. 15 March 2023 must be
    // read as 202303, with the day dropped.
    sheet.setDate(5, 6, QDate(2023, 3, 15)); // a date cell for the end month
    const QString source = WriteSheet(sheet, dir.file("补缴.xlsx"));
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("导入失败，详情请查看“失败反馈.xlsx”文件！"));
        EXPECT_FALSE(import(kSupplementary, source));
    }
    // Unlike pending close, this import keeps its good rows although it reports failure.
    ASSERT_EQ(list.size(), 2); // accepted rows stay
    // January to December is 12 months with both ends counted, and 12 x 300 = 3600. The unused
    // second period leaves blank fields and zero amounts, and the last field is the total.
    EXPECT_EQ(list[0], (QStringList{"1", "基本", a, n, id, "(1)漏缴补缴", "202301", "202312", "12%", "300", "3600", "", "", "",
                                    "0.00", "0.00", "3600"}));
    // The first five fields, running number to ID, are skipped. Three months at 300 give 900, the
    // single month 202305 gives 100, and together they make 1000.
    EXPECT_EQ(list[1].mid(5), (QStringList{"(2)少缴", "202301", "202303", "12%", "300", "900", "202305", "202305", "5%", "100",
                                           "100", "1000"}));
    const QStringList cells = readXlsxElsewhere(dir.file("失败反馈.xlsx"));
    for (const char* expected : {"2,14=月缴补缴额1必须是2的整数倍！",
                                 "3,14=正常缴存单位为整体或部分职工补缴住房公积金超过12个月的，须经市公积金管理中心或区县中心审核。",
                                 "4,14=补缴原因错误！", "6,14=起始时间1应小于结束时间1！", "7,14=基本信息不匹配！"})
        EXPECT_TRUE(cells.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(PickerImportTest, SealingAndTransferOutRows)
{
    const QString young = idBornYearsAgo(30, false);
    const QString a = QStringLiteral("100000201205");
    // The first row is good and the five after it are refused. A blank phone passes, but "123"
    // does not. The fourth row leaves on 2024-08-01, while the last paid month 202405 allows no
    // later than 202406.
    const QList<QStringList> seal = {
        {"基本", a, "欧阳娜娜丽丽莎莎子", kId3, "2024-06", "终止劳动关系", "2024-06-03", ""},
        {"基本", a, "欧阳娜娜丽丽莎莎子", kId3, "2024-06", "终止劳动关系", "2024-06-03", ""}, // listed already
        {"基本", a, "欧阳娜娜丽丽莎莎子", kId3, "2024-06", "合并", "2024-06-03", ""},
        {"基本", "100000200205", "年轻人", young, "2024-06", "终止劳动关系", "2024-08-01", ""},
        {"基本", a, "欧阳娜娜丽丽莎莎子", kId3, "", "终止劳动关系", "2024-06-03", ""},
        {"基本", a, "欧阳娜娜丽丽莎莎子", kId3, "2024-06", "终止劳动关系", "2024-06-03", "123"},
    };
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("导入完毕！\r存在5条错误记录，详情请查看“失败反馈.xls”文件！"));
        // The return value is false as soon as one row is refused, even though the good row has
        // been listed.
        EXPECT_FALSE(import(kSealing, WriteSheet(SheetOf(kSealHeader, seal), dir.file("封存.xls"))));
    }
    ASSERT_EQ(list.size(), 1);
    // The months are the last paid one from the staff record and the sealing month without its
    // dash. Monthly amount, balance and sex also come from the staff record, not from the sheet.
    EXPECT_EQ(list[0], (QStringList{"1", "基本", a, "欧阳娜娜丽丽莎莎子", kId3, "", "终止劳动关系", "202405", "202406", "",
                                    "2024-06-03", "600", "120.50", "女"}));
    const auto fb = zkw::workbook::readWorkbook(dir.file("失败反馈.xls"));
    ASSERT_TRUE(fb);
    // The repeat is found against the list that the first row of this same sheet has just filled.
    EXPECT_EQ(fb->text(2, 10), "该职工已存在列表中，请勿重复操作!");
    EXPECT_EQ(fb->text(3, 10), "封存原因错误！");
    EXPECT_EQ(fb->text(4, 10), "退工月份不得超过职工末次汇缴月份1个月！");
    EXPECT_EQ(fb->text(5, 10), "封存年月为空！");
    EXPECT_EQ(fb->text(6, 10), "个人手机号码不正确！");

    // Transfer out: 18 digits only.
    list.clear();
    const QString r = tenRows().first();
    // This business wants the long type name: "基本", accepted when sealing, is refused in row 3.
    // Row 2 has a matching person but the 15-digit form of the ID.
    const QList<QStringList> out = {
        {"基本公积金", r.section(u'|', 0, 0), r.section(u'|', 1, 1), r.section(u'|', 2, 2)},
        {"基本公积金", "100000201205", "欧阳娜娜丽丽莎莎子", Id18To15(kId3)},
        {"基本", "100000201205", "欧阳娜娜丽丽莎莎子", kId3},
    };
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("导入完毕！\r存在2条错误记录，详情请查看“失败反馈.xlsx”文件！"));
        EXPECT_FALSE(import(kTransferOut, WriteSheet(SheetOf(kOutHeader, out), dir.file("转出.xlsx"))));
    }
    ASSERT_EQ(list.size(), 1);
    // The sheet has no unit column; the value is the account set in SetUp.
    EXPECT_EQ(list[0].value(kPkUnit), "887460931205");
    EXPECT_EQ(list[0].value(kPkSex), "男");
    const QStringList cells = readXlsxElsewhere(dir.file("失败反馈.xlsx"));
    EXPECT_TRUE(cells.contains(QStringLiteral("2,10=请填写18位身份证号码！")));
    EXPECT_TRUE(cells.contains(QStringLiteral("3,10=账户类型格式错误！")));
}

TEST_F(PickerImportTest, IllegalCharacterEndsTheRun)
{
    const QString a = QStringLiteral("100000201205");
    // The third row repeats the first and would be counted as an error if it were read. The
    // closing message without an error count therefore shows that the run stopped at the second
    // row.
    const QList<QStringList> seal = {
        {"基本", a, "欧阳娜娜丽丽莎莎子", kId3, "2024-06", "终止劳动关系", "2024-06-03", ""},
        {"基本", a, "欧阳<", kId3, "2024-06", "终止劳动关系", "2024-06-03", ""},
        {"基本", a, "欧阳娜娜丽丽莎莎子", kId3, "2024-06", "终止劳动关系", "2024-06-03", ""},
    };
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("内容中有非法字符<,需改为圆括号("));
    ui.expectMessage(QStringLiteral("导入完毕！"));
    EXPECT_FALSE(import(kSealing, WriteSheet(SheetOf(kSealHeader, seal), dir.file("非法.xlsx"))));
    // The row listed before the illegal character stays, although the import returns false.
    EXPECT_EQ(list.size(), 1);
}

TEST_F(PickerImportTest, NoticeChoicesAndEmptyInputs)
{
    const QString r = tenRows().first();
    const QString source = WriteSheet(
        SheetOf(kOutHeader, {{"基本公积金", r.section(u'|', 0, 0), r.section(u'|', 1, 1), r.section(u'|', 2, 2)}}),
        dir.file("转出.xls"));
    // A row already in the list before the import, under an account that is not in the sheet, so
    // it cannot count as a repeat.
    const QStringList other = {"1", kBasicName, "x", "100000999205", "某人", kId1, "", "男", "1"};
    int choice = 0;
    // The hook holds choice by reference, so the loop below steers it: 0 clears the list, 1 goes
    // on without clearing, 2 ends the import by an exception.
    ImportRunnerHooks().importNotice = [&choice](const std::function<void()>& clear) {
        if (choice == 0)
            clear();
        if (choice == 2)
            throw GoBack{};
    };
    for (choice = 0; choice < 3; ++choice) {
        list = {other};
        ScriptedUi ui;
        // When the notice ends the import there is no closing message, so none is queued for
        // choice 2.
        if (choice < 2)
            ui.expectMessage(QStringLiteral("导入完毕！"));
        try {
            import(kTransferOut, source);
        } catch (const GoBack&) {
        }
        // Clearing leaves the imported row alone, 1. Going on adds it to the existing row, 2.
        // Going back leaves the existing row untouched, 1.
        EXPECT_EQ(list.size(), choice == 0 ? 1 : choice == 1 ? 2 : 1) << choice;
    }
    // The hook refers to the local choice and must not outlive this function.
    ImportRunnerHooks().importNotice = {};
    // No staff in the grid; an empty sheet; a file that is no workbook.
    list.clear();
    {
        // With the staff query closed there is nobody to match, and a good workbook is refused for
        // that reason. The staff are opened again so that the next two refusals come from the
        // files.
        dm->aqZGZH.close();
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("没有符合条件的职工！"));
        EXPECT_FALSE(import(kTransferOut, source));
        openStaff();
        ui.expectMessage(QStringLiteral("您选择的EXCEL文件是空的,请重新选择！"));
        // A sheet with nothing but its heading counts as empty.
        EXPECT_FALSE(import(kTransferOut, WriteSheet(SheetOf(kOutHeader, {}), dir.file("空.xlsx"))));
        QFile bad(dir.file("坏.xlsx"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a workbook");
        // Closing writes the buffered bytes to disk before the import opens the file.
        bad.close();
        ui.expectMessage(QStringLiteral("数据格式不正确，不能导入！"));
        EXPECT_FALSE(import(kTransferOut, dir.file("坏.xlsx")));
    }
}

} // namespace
