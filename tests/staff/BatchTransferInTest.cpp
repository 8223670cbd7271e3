// Batch transfer in without windows: the import, "校验" against the stand-in centre and "提交".

#include "BatchTransferInFixture.h"
#include "DateRules.h"

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

class BatchTransferIn : public BatchTransferInFixture {
protected:
    // Imports the file into `list` as the batch form does.
    bool import(const QString& file)
    {
        ImportRunnerOptions o = BatchTransferInImport([this](const QStringList& row) { list << row; });
        return RunImportFile(o, file);
    }
    BatchRows list;
};

const QString kId15 = QStringLiteral("110101900307001"); // the 15-digit form of kId1
const QStringList kGood{"张三", kId1, "基本公积金", "604172955205", "2024-06-15", "身份证"};

} // namespace

// Row 2 is taken; row 3 carries the case: refused with its message (row 2 stays), or taken.
TEST_F(BatchTransferIn, ImportChecksEachCellInOrder)
{
    const struct {
        QStringList row;
        const char* message; // empty: taken
    } cases[] = {
        {With(kGood, 0, QString(41, u'张')), "第1列的姓名超过了40位或者没有输入！"},
        {With(kGood, 0, "张3"), "第1列的姓名只能包含中文字符！"},
        {With(kGood, 5, "驾驶证"), "第6列的证件类型错误！"},
        {With(kGood, 5, ""), "第6列的证件类型错误！"},
        {With(kGood, 1, kId1.left(17)), "第2列的身份证号码位数错误！"},
        {With(kGood, 1, "110101901307001"), "第2列的身份证号码不是合法的15位号码！"},
        {With(kGood, 1, "110101199003070012"), "第2列的身份证号码不是合法的18位号码，若包含x，请使用X！"},
        {With(kGood, 1, kIdX.toLower()), "第2列的身份证号码不是合法的18位号码，若包含x，请使用X！"},
        {With(kGood, 2, "基本"), "第3列的账户类型格式错误!"},
        {With(kGood, 3, "60417295520"), "第4列的公积金账号必须为12位！"},
        {With(kGood, 3, "6041A2955205"), "第4列的公积金账号不是数字！"},
        {With(kGood, 3, "604172955206"), "第4列的基本公积金账号格式错误！"},
        {With(With(kGood, 2, "补充公积金"), 3, "604172955205"), "第4列的补充公积金账号格式错误！"},
        {With(kGood, 4, "2024-13-01"), "第5列不是正确的日期格式！"},
        {With(kGood, 4, "六月"), "第5列不是正确的日期格式！"},
        {With(kGood, 1, kId15), ""},
        {With(kGood, 0, "Li Ming"), ""},
        {With(With(kGood, 2, "补充公积金"), 3, "209604172956"), ""},
        {With(With(kGood, 5, "外国护照"), 1, "E1234567"), ""}, // other ID types: only the illegal characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.join(u',').toStdString());
        list.clear();
        ScriptedUi ui;
        ui.expectMessage(*c.message ? "导入失败!第3行" + QString::fromUtf8(c.message) : QStringLiteral("导入成功！"), IDOK);
        EXPECT_EQ(import(book({kGood, c.row})), !*c.message);
        ASSERT_EQ(list.size(), *c.message ? 1 : 2);
        EXPECT_EQ(list[0], listRow("", "张三", kId1, "基本公积金", "604172955205"));
        if (!*c.message) {
            EXPECT_EQ(list[1], (QStringList{"", c.row[0], c.row[1], c.row[2], c.row[3], "20240615", c.row[5], ""}));
        }
    }
}

// A row without a name is skipped wherever it stands; the name keeps its blanks, the other cells are trimmed;
// the illegal characters of any cell stop the import with their own message.
TEST_F(BatchTransferIn, ImportSkipsNamelessRowsAndStopsAtIllegalCharacters)
{
    {
        ScriptedUi ui;
        ui.expectMessage("导入成功！", IDOK);
        EXPECT_TRUE(import(book({{" 张三", " " + kId1 + " ", "基本公积金 ", "604172955205", "2024-06-15", "身份证"},
                                 {" ", kId2, "基本公积金", "604172957205", "2024-06-15", "身份证"},
                                 {},
                                 {"李四", kId2, "补充公积金", "209604172956", "2024-06-16", "身份证"}})));
    }
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], listRow("", " 张三", kId1, "基本公积金", "604172955205"));
    EXPECT_EQ(list[1][kZrName], "李四");
    EXPECT_EQ(list[1][kZrDate], "20240616");

    list.clear();
    ScriptedUi ui;
    ui.expectMessage("内容中有非法字符%,需改为全角汉字的全角百分号％", IDOK);
    EXPECT_FALSE(import(book({kGood, With(With(kGood, 5, "外国护照"), 1, "E12%4567")})));
    EXPECT_EQ(list.size(), 1);
}

// The check of a person typed in: the account is required, a typed ID is 18 digits only.
TEST_F(BatchTransferIn, PersonTypedInIsCheckedInOrder)
{
    const struct {
        TransferInInput in;
        const char* message; // empty: accepted
        const char* field;
        MsgIcon icon = MsgIcon::Error;
    } cases[] = {
        {{"", "张三", "01A", kId1, "604172955205"}, "必须选择账户类型!", "ComboBox1"},
        {{"10", " ", "01A", kId1, "604172955205"}, "姓名不能为空！", "Edit3", MsgIcon::Information},
        {{"10", "张三1", "01A", kId1, "604172955205"}, "姓名只能包含中文字符！", "Edit3"},
        {{"10", "张三", "01A", kId15, "604172955205"}, "必须输入18位身份证号码！", "Edit4"},
        {{"10", "张三", "01A", "110101199003070012", "604172955205"}, "18位身份证号码输入不正确，若包含x，请使用X！", "Edit4"},
        {{"10", "张三", "01A", kId1, ""}, "请输入12位公积金账号！", "Edit5"},
        {{"20", "张三", "01A", kId1, "20960417295"}, "请输入12位公积金账号！", "Edit5"},
        {{"10", "张三", "01A", kId1, "604172955205"}, "", ""},
        {{"10", "Li Ming", "03I", "E1234567", "604172955205"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.name.toStdString() + " " + c.in.idNumber.toStdString());
        ScriptedUi ui;
        if (*c.message)
            ui.expectMessage(QString::fromUtf8(c.message), IDOK, c.icon);
        const CheckResult r = CheckBatchTransferInPerson(c.in);
        EXPECT_EQ(r.ok, !*c.message);
        EXPECT_EQ(r.field, QString::fromLatin1(c.field));
    }
}

// A duplicate account is asked about; Cancel ends before the centre is asked, OK removes the later row.
TEST_F(BatchTransferIn, DuplicateAccountsAskBeforeTheCentre)
{
    const BatchRows three{listRow("1", "张三", kId1, "基本公积金", "604172955205"),
                          listRow("2", "李四", kId2, "基本公积金", "604172957205"),
                          listRow("3", "张三", kIdX, "基本公积金", "604172955205")};
    const char* const question = "第3行，姓名：张三，账号：604172955205，在转入列表中有重复记录，是否删除后继续处理其他记录!";
    BatchRows rows = three;
    {
        ScriptedUi ui;
        ui.expectMessage(question, IDCANCEL);
        EXPECT_EQ(VerifyBatchTransferIn(rows).outcome, TransferInVerifyOutcome::Cancelled);
    }
    EXPECT_EQ(rows, three);
    EXPECT_TRUE(confirms.isEmpty());

    ScriptedUi ui;
    ui.expectMessage(question, IDOK);
    const TransferInVerification v = VerifyBatchTransferIn(rows);
    EXPECT_EQ(v.outcome, TransferInVerifyOutcome::Checked);
    EXPECT_TRUE(v.failures.isEmpty());
    EXPECT_EQ(rows, three.mid(0, 2));
    EXPECT_EQ(confirms, QStringList({"张三|" + kId1 + "|01A|1|604172955205", "李四|" + kId2 + "|01A|1|604172957205"}));
}

// A refusal, a network failure and a name the centre holds otherwise all leave the list for the failure list;
// the rows that passed are renumbered.
TEST_F(BatchTransferIn, FailedChecksLeaveTheList)
{
    centre[kId2] = {true, QStringLiteral("李思")};
    centre[kIdX] = {false, QStringLiteral("该职工账户不在集中封存专户")};
    centre[kId3] = {false, QString()};
    BatchRows rows{listRow("1", "张三 ", kId1, "基本公积金", "604172955205"),
                   listRow("2", "李四", kId2, "补充公积金", "209604172956"),
                   listRow("3", "王五", kIdX, "基本公积金", "604172957205", "外国护照"),
                   listRow("4", "赵六", kId3, "基本公积金", "604172959205"),
                   listRow("5", "孙七", kId4, "基本公积金", "604172961205")};
    std::vector<int> progress;
    ScriptedUi ui;
    const TransferInVerification v = VerifyBatchTransferIn(rows, [&](int position, int maximum) {
        EXPECT_EQ(maximum, 5);
        progress.push_back(position);
    });
    EXPECT_EQ(v.outcome, TransferInVerifyOutcome::Checked);
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rows, (BatchRows{listRow("1", "张三 ", kId1, "基本公积金", "604172955205"),
                               listRow("2", "孙七", kId4, "基本公积金", "604172961205")}));
    EXPECT_EQ(v.failures,
              (BatchRows{{"2", "补充公积金", "209604172956", "李四", kId2, "身份证", "输入姓名不匹配，检测到的姓名为：李思"},
                         {"3", "基本公积金", "604172957205", "王五", kIdX, "外国护照", "该职工账户不在集中封存专户"},
                         {"4", "基本公积金", "604172959205", "赵六", kId3, "身份证", ""}}));
    ASSERT_EQ(confirms.size(), 5);
    EXPECT_EQ(confirms[0], "张三|" + kId1 + "|01A|1|604172955205"); // the name sent trimmed
    EXPECT_EQ(confirms[1], "李四|" + kId2 + "|01A|2|209604172956");
    EXPECT_EQ(confirms[2].section(u'|', 2, 3), QStringLiteral("03I") + "|1");
}

TEST_F(BatchTransferIn, EmptyListIsNotVerified)
{
    BatchRows rows;
    ScriptedUi ui;
    ui.expectMessage("没有可处理的数据！", IDOK, MsgIcon::Error);
    EXPECT_EQ(VerifyBatchTransferIn(rows).outcome, TransferInVerifyOutcome::Empty);
}

// In direct-connect mode "提交" needs "校验" first; an empty list and a No send nothing.
TEST_F(BatchTransferIn, SubmitRefusals)
{
    const BatchRows one{listRow("1", "张三", kId1, "基本公积金", "604172955205")};
    {
        ScriptedUi ui;
        ui.expectMessage("直联操作，需要先进行校验", IDOK);
        EXPECT_EQ(SubmitBatchTransferIn(one, false), BatchTransferInSubmit::NotSent);
    }
    {
        ScriptedUi ui;
        ui.expectMessage("请先把需要转入的人员存放到下面的列表中！", IDOK, MsgIcon::Error);
        EXPECT_EQ(SubmitBatchTransferIn({}, true), BatchTransferInSubmit::NotSent);
    }
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirm, IDNO);
        EXPECT_EQ(SubmitBatchTransferIn(one, true), BatchTransferInSubmit::Cancelled);
    }
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(results.isEmpty());
    // Outside direct-connect mode the list goes without "校验".
    DBFormInfo.isZL = false;
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDNO);
    EXPECT_EQ(SubmitBatchTransferIn(one, false), BatchTransferInSubmit::Cancelled);
}

// Basic and supplementary rows make two files, the basic one first, each sorted by account; one result box,
// which says success only when both files succeeded.
TEST_F(BatchTransferIn, TwoFilesOneResultBox)
{
    const BatchRows batch{listRow("1", "李四", kId2, "补充公积金", "209604172956"),
                          listRow("2", "张三", kId1, "基本公积金", "604172957205"),
                          listRow("3", "王五", kIdX, "基本公积金", "604172955205")};
    const struct {
        int basic, supp;
        const char* result;
    } cases[] = {{1, 1, "1/F55"}, {0, 1, "0/F55"}, {1, 0, "0/F55"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.basic) + std::to_string(c.supp));
        uploads.clear();
        sent.clear();
        results.clear();
        exec("delete from ZLOperSerial");
        replies = {{c.basic, "TB", c.basic ? "" : "基本失败"}, {c.supp, "TS", c.supp ? "" : "补充失败"}};
        ScriptedUi ui;
        ui.expectMessage(kConfirm, IDYES);
        EXPECT_EQ(SubmitBatchTransferIn(batch, true), BatchTransferInSubmit::Submitted);
        EXPECT_EQ(results, QStringList{QString::fromLatin1(c.result)});
        EXPECT_EQ(uploads, QStringList({"转移 1 2 604172953 887460931 2 1 ", "转移 2 1 604172954 887460932 1 1 "}));
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0], gb("604172953205<>1<>2<>\r\n"
                              "1<>604172955205<>01<>11010119800101103X<>王五<>0<>01A<>\r\n"
                              "2<>604172957205<>01<>110101199003070011<>张三<>0<>01A<>\r\n"));
        EXPECT_EQ(sent[1], gb("209604172954<>2<>1<>\r\n1<>209604172956<>01<>110101198512121230<>李四<>0<>01A<>\r\n"));
        EXPECT_EQ(rows("select operid || ' ' || pri_account || ' ' || result || ' ' || ifnull(remark, '') from ZLOperSerial "
                       "order by rowid"),
                  QStringList({QString("TB 604172955205 %1 %2").arg(c.basic).arg(c.basic ? "" : "基本失败"),
                               QString("TB 604172957205 %1 %2").arg(c.basic).arg(c.basic ? "" : "基本失败"),
                               QString("TS 209604172956 %1 %2").arg(c.supp).arg(c.supp ? "" : "补充失败")}));
    }
}

// "导出" of the list: nothing without rows; else the five columns, the type shortened, the date split by the
// system's date separator.
TEST_F(BatchTransferIn, ListExportLayout)
{
    {
        ScriptedUi ui;
        ui.expectMessage("没有记录，不能导出!", IDOK, MsgIcon::Information);
        EXPECT_FALSE(ExportBatchTransferInList({}));
    }
    const QString file = dir.file("out.xlsx");
    ScriptedUi ui;
    ui.expectFileDialog({file}, zkw::ui::FileDialogKind::Save);
    ui.expectMessage("保存成功!", IDOK);
    EXPECT_TRUE(ExportBatchTransferInList({listRow("1", " 张三", kId1, "基本公积金", "604172955205", "身份证", "x"),
                                           listRow("2", "李四", kId2, "补充公积金", "209604172956")}));
    const std::optional<zkw::workbook::Sheet> sheet = zkw::workbook::readWorkbook(file);
    ASSERT_TRUE(sheet);
    const QString d = "2024" + QString(DateSeparator()) + "06" + QString(DateSeparator()) + "15";
    const QList<QStringList> expected{{"姓名", "身份证号", "账户类型", "公积金账号", "填表日期"},
                                      {" 张三", kId1, "基本", "604172955205", d},
                                      {"李四", kId2, "补充", "209604172956", d}};
    for (int r = 0; r < 3; ++r) {
        QStringList got;
        for (int c = 0; c < 6; ++c)
            got << sheet->text(r, c);
        EXPECT_EQ(got, expected[r] + QStringList{""}) << r;
    }
}

// No file of the list could be written: nothing went out, so no result box and the list stays.
TEST_F(BatchTransferIn, UnwritableFileShowsOnlyItsMessage)
{
    ScriptedUi ui;
    ui.expectMessage(kConfirm, IDYES);
    ui.expectMessage("", IDOK, MsgIcon::Error);
    EXPECT_EQ(SubmitBatchTransferIn({listRow("1", "张<>三", kId1, "基本公积金", "604172957205")}, true),
              BatchTransferInSubmit::NotSent);
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(results.isEmpty());
}
