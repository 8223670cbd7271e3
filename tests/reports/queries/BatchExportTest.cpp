// The batch export's three files for the counter, compared byte for byte with hand-written lines, its
// messages, and the file that cannot be written or holds a field separator.

#include "Clock.h"
#include "CodeLists.h"
#include "PrintsFixture.h"
#include "TfPLYW.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::FileDialogKind;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// The tests seed the change table RPT_BG and the supplementary payment table RPT_BJ, then click
// the export button of a TfPLYW with the folder dialog and messages scripted. Out come up to three
// files: BG with the changes, BJ with the supplementary payments and ZY with the transfers. A file
// starts with a line holding the unit, the fund and the record count, followed by numbered
// records. The unit row in tb07_unit and the code lists have to be there before a form is made.
// Dates count from the last payment up to the day of the fixed clock.
const QString k13 = QStringLiteral("|||||||||||||"); // fields 11-23 of layout X, empty

// The files end their last line with a line break too, hence the extra CRLF after the join. The
// comparison is on encoded bytes, so a wrong code page or a bare LF fails as well.
QByteArray gb(const QStringList& lines)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

class BatchExport : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        // The header keeps the first nine digits, 887460931, and the file name takes the last four
        // of those: 0931 and then month 01 give BG093101.TXT. For the supplementary fund the
        // leading 209 is dropped from 209887460932 first, which gives 0932.
        SysInfo.Account = "887460931205";
        LoadCodeListsFrom(dm->aqTemp);
        exec("insert into tb07_unit (zhlx, unit_code, last_pay_month, lastpaytime) values "
             "('10', '887460931205', '202412', '20241215 10:00:00'), ('20', '209887460932', '202412', '')");
        out = dir.file("out");
        ASSERT_TRUE(QDir().mkpath(out));
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // A prepared change: workdate, fund, business, reason, account, name, ID, ratio, deposit, salary, and the
    // two stop fields; flag "1" and isZL "0" unless told.
    void bg(const char* workdate, const char* zhlx, const char* ywlx, const char* zy, const char* account, const char* name,
            const char* id, const QVariant& ratio, const QVariant& yjce, const QVariant& salary, const char* deadline = "",
            const char* reason = "", const char* flag = "1", const QVariant& isZL = "0")
    {
        exec("insert into RPT_BG (workdate, zhlx, ywlx, zy, pri_account, name, id_card_num, Proportion, yjce, Salary, "
             "TJDeadline, DXHTJReason, flag, isZL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {workdate, zhlx, ywlx, zy, account, QString::fromUtf8(name), id, ratio, yjce, salary, deadline, reason, flag,
              isZL});
    }
    // The placeholder text keeps a file that is absent from passing as one that is empty.
    QByteArray read(const QString& name)
    {
        QFile f(QDir(out).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // The fund is chosen before the click, and the messages must arrive in the order listed. An
    // empty folder argument means the usual output folder.
    void run(bool basic, const QStringList& messages, const QString& folder = {})
    {
        TfPLYW f;
        (basic ? f.rbJB : f.rbBC)->setChecked(true);
        ScriptedUi ui;
        ui.expectFileDialog({folder.isEmpty() ? out : folder}, FileDialogKind::Directory);
        for (const QString& m : messages)
            ui.expectMessage(m);
        f.BitBtn4->click();
        EXPECT_TRUE(ui.allConsumed());
        EXPECT_TRUE(ui.failures().isEmpty()) << ui.failures().join(u'\n').toStdString();
    }
    QString out;
    // A member, so the date is already fixed when SetUp and the forms run, and stays so until the
    // test ends.
    ScopedClock clock{QDate(2025, 1, 10)};
};

} // namespace

TEST_F(BatchExport, BasicFilesHoldEachKindInItsLayout)
{
    // The birth date and sex are taken from the ID: characters 7 to 14 give 19800101, and the odd
    // 17th digit gives 1. A new account has no number yet, so both account fields stay empty.
    bg("20241216", "10", "1", "", "100000011205", "张三", "110101198001010019", 12, 624, 5200);
    // A 15-digit ID has a two-digit year, so 800101 becomes 19800101, and its last digit, an even
    // 2, gives sex 2. The account is cut to its first nine digits.
    bg("20241217", "10", "3", "", "100000022205", "李四", "110101800101002", 12, 720, 6000);
    bg("20241218", "10", "5", "1", "100000033205", "王五", "", 0, 576, 0, "3");
    // The empty stop deadline comes out as -1 here, while the sealing record for 孙八 leaves it
    // empty.
    bg("20241219", "10", "4", "", "100000044205", "赵六", "", 0, 360, 0);
    bg("20241220", "10", "6", "30", "100000055205", "陈七", "", 0, 420, 0, "6", "1");
    bg("20241221", "10", "6", "31", "100000066205", "孙八", "", 0, 100, 0, "", "9"); // reason carried over
    bg("20241222", "10", "9", "", "100000077205", "吴九", "", 0, 1, 0);               // no kind: the number alone
    bg("20241223", "10", "1", "", "100000099205", "周十", "1101011980010100", 12, 300, 2500); // 16 characters
    // Left out: sealing for "34", a transfer with another reason, a transfer in, direct-connect, unflagged,
    // before the last payment, the other fund.
    bg("20241224", "10", "6", "34", "100000101205", "郑一", "", 0, 1, 0);
    bg("20241225", "10", "5", "2", "100000088205", "冯二", "", 0, 1, 0);
    bg("20241226", "10", "2", "", "100000102205", "褚三", "", 0, 1, 0);
    bg("20241227", "10", "1", "", "100000103205", "卫四", "", 0, 1, 0, "", "", "1", "1");
    bg("20241228", "10", "1", "", "100000104205", "蒋五", "", 0, 1, 0, "", "", "0");
    bg("20241214", "10", "1", "", "100000105205", "沈六", "", 0, 1, 0);
    // One day after the clock's 10 January, so it is left out, just as 20241214 is for lying one
    // day before the last payment.
    bg("20250111", "10", "1", "", "100000106205", "韩七", "", 0, 1, 0);
    // Entered out of date order on purpose. The account 12345 is shorter than nine digits and is
    // written whole, and the row of 1 December lies before the last payment.
    exec("insert into RPT_BJ (workdate, zhlx, pri_account, bjhe) values ('20250102', '10', '12345', 300), "
         "('20241216', '10', '100000011205', 1200.5), ('20241201', '10', '100000022205', 1)");
    TfPLYW f;
    EXPECT_EQ(f.lblMonth->text(), "202501");
    EXPECT_TRUE(f.BitBtn4->isEnabled());
    // With data for all three files the closing message is the only one.
    run(true, {"导出完成！"});
    EXPECT_EQ(read("BG093101.TXT"),
              gb({"887460931|1|8|",
                  "1|1|||张三|12|12|||624|A|110101198001010019|19800101|1|||5200|5200||||||00|",
                  "2|3||100000022|李四|12|12|||720|A|110101800101002|19800101|2|||6000|6000||||||03|",
                  "3|7||100000033|王五|||||576|" + k13 + "30|3|",
                  "4|8||100000044|赵六|||||360|" + k13 + "30|-1|",
                  "5|d||100000055|陈七|||||420|" + k13 + "81|6|",
                  "6|d||100000066|孙八|||||100|" + k13 + "81||",
                  "7|",
                  "8|1|||周十|12|12|||300|A|1101011980010100|||||2500|2500||||||00|"}));
    EXPECT_EQ(read("BJ093101.TXT"), gb({"887460931|1|2|", "1|100000011|1200.5|", "2|12345|300|"}));
    // The transfers with any reason but "0", whatever their flag.
    EXPECT_EQ(read("ZY093101.TXT"), gb({"887460931|1|2|", "1|100000033|41|", "2|100000088|41|"}));
}

TEST_F(BatchExport, SupplementaryFilesTakeTheTwinsCoreAndSayWhatHasNoData)
{
    // A new supplementary account puts its first nine digits, 209100000, in the third field. The
    // other kinds drop the 209 and write the remaining nine in the fourth field. The ID and salary
    // given here do not reach the file.
    bg("20241216", "20", "1", "", "209100000012", "张三", "110101198001010019", 5, 260, 5200);
    bg("20241217", "20", "3", "", "209100000023", "李四", "", 5, 300, 0);
    // The same sealing reason and deadline give 81 and 6 in the basic file but 85 and -1 in this
    // one.
    bg("20241218", "20", "6", "30", "209100000067", "孙八", "", 0, 0, 0, "6", "1");
    bg("20241219", "10", "1", "", "100000011205", "张三", "110101198001010019", 12, 624, 5200);
    run(false, {"补充补缴没有数据！", "补充转移没有数据！", "导出完成！"});
    EXPECT_EQ(read("BG093201.TXT"), gb({"887460932|2|3|",
                                        "1|1|209100000||张三|5|5|||260|" + k13 + "00|",
                                        "2|3||100000023|李四|5|5|||300|" + k13 + "03|",
                                        "3|d||100000067|孙八|||||0|" + k13 + "85|-1|"}));
    // A kind without data leaves no file behind, not even one with a zero count.
    EXPECT_FALSE(QFile::exists(QDir(out).filePath("BJ093201.TXT")));
    run(false, {"补充补缴没有数据！", "补充转移没有数据！", "导出完成！"}); // an existing file is replaced
    // With nothing to export at all, the three notices still end in the closing message.
    exec("delete from RPT_BG");
    run(true, {"基本变更没有数据！", "基本补缴没有数据！", "基本转移没有数据！", "导出完成！"});
}

TEST_F(BatchExport, AFieldSeparatorOrAnUnwritableFileStopsThatFileAlone)
{
    // The separator has no escape in this format, so a name that holds it would shift the fields
    // after it. The whole file is refused, and the message gives the record's number and name.
    bg("20241216", "10", "1", "", "100000011205", "张|三", "110101198001010019", 12, 624, 5200);
    exec("insert into RPT_BJ (workdate, zhlx, pri_account, bjhe) values ('20250102', '10', '100000011205', 300)");
    bg("20241218", "10", "5", "1", "100000033205", "王五", "", 0, 576, 0, "3");
    // Where the transfer file should go stands a folder: the file cannot replace it.
    ASSERT_TRUE(QDir().mkpath(QDir(out).filePath("ZY093101.TXT")));
    TfPLYW f;
    // Scripted by hand because run() passes message texts only, and here the error icon matters.
    // The payment file between the two failures is written without a message.
    ScriptedUi ui;
    ui.expectFileDialog({out}, FileDialogKind::Directory);
    ui.expectMessage("BG093101.TXT第1条记录（张|三）含有“|”或换行符，不能导出！", IDOK, MsgIcon::Error);
    // The part after the colon is Qt's own error text and follows Qt's wording, not this
    // program's.
    ui.expectMessage("ZY093101.TXT写入失败：Filename refers to a directory", IDOK, MsgIcon::Error);
    f.BitBtn4->click();
    EXPECT_TRUE(ui.allConsumed());
    EXPECT_FALSE(QFile::exists(QDir(out).filePath("BG093101.TXT")));
    EXPECT_EQ(read("BJ093101.TXT"), gb({"887460931|1|1|", "1|100000011|300|"}));
    EXPECT_EQ(ui.messages().size(), 2); // no "导出完成！"
}

TEST_F(BatchExport, NoFolderWritesNothingAndAUnitWithoutOneBasicRowCannotExport)
{
    bg("20241216", "10", "1", "", "100000011205", "张三", "110101198001010019", 12, 624, 5200);
    {
        TfPLYW f;
        ScriptedUi ui;
        // An empty list stands for a dialog that was cancelled.
        ui.expectFileDialog({}, FileDialogKind::Directory);
        f.BitBtn4->click();
        EXPECT_TRUE(ui.allConsumed());
        EXPECT_TRUE(QDir(out).isEmpty());
    }
    // A second basic row makes the unit ambiguous, so the button is disabled although the first
    // row is still valid.
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '887460931205', '202411')");
    // A new form is made for each check, because the one opened earlier would not show the changed
    // table.
    EXPECT_FALSE(TfPLYW().BitBtn4->isEnabled());
    exec("delete from tb07_unit");
    EXPECT_FALSE(TfPLYW().BitBtn4->isEnabled());
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '887460931205', '')"); // never paid
    EXPECT_FALSE(TfPLYW().BitBtn4->isEnabled());
}

TEST_F(BatchExport, BasicSealingReasonsMapToTheCentresCodes)
{
    // Reason before the first listed one: empty; then each listed reason; an unlisted one keeps the last.
    const char* const reasons[] = {"0", "2", "3", "4", "5", "6", "7", "x", "1"};
    // Nine reasons from the 16th on end at 20241224, inside the export period, and rising dates
    // keep the records in the order of the reasons.
    int day = 16;
    for (const char* reason : reasons)
        bg(QStringLiteral("202412%1").arg(day++).toLatin1().constData(), "10", "6", "30", "100000055205", "陈七", "", 0,
           420, 0, "6", reason);
    run(true, {"基本补缴没有数据！", "基本转移没有数据！", "导出完成！"});
    QStringList lines{"887460931|1|9|"};
    // Reasons 2, 3 and 4 share 82, and 5, 6 and 7 give 83, 84 and 85. The unlisted "x" repeats the
    // 85 before it, while "0" stays empty because no listed reason came earlier. The order of the
    // reasons is therefore part of the test.
    const char* const codes[] = {"", "82", "82", "82", "83", "84", "85", "85", "81"};
    for (int i = 0; i < 9; ++i)
        lines << QString::number(i + 1) + "|d||100000055|陈七|||||420|" + k13 + QString::fromLatin1(codes[i]) + "|6|";
    EXPECT_EQ(read("BG093101.TXT"), gb(lines));
}
