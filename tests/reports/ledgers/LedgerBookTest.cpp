// The ledger book's checks, its file import and the two-day cache with the year-by-year download.

#include "Catalogue.h"
#include "LedgerBook.h"
#include "PrintsFixture.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// A record of the layout's widths, each value left-aligned in its field.
QString record(const QList<int>& widths, const QStringList& values)
{
    // values.value(i) gives an empty string past the end of the list, so missing values become
    // blank fields. The last argument of leftJustified cuts a value longer than its field, which
    // keeps the later fields in place. A 0 in a field of 13 becomes 0 and 12 blanks.
    QString line;
    for (int i = 0; i < widths.size(); ++i)
        line += values.value(i).leftJustified(widths[i], u' ', true);
    return line;
}
// Widths in characters, in file order, with no separators between the fields. A flow line adds up
// to 115 characters, with the day at offset 40, and a staff-change line to 111.
const QList<int> kFlowWidths = {2, 12, 13, 13, 8, 8, 16, 13, 6, 8, 16};
const QList<int> kChangeWidths = {2, 12, 6, 8, 13, 13, 13, 3, 12, 13, 16};

// credit goes into the fourth field and is read back as dfje; the fixed 100.5 becomes balance. The
// last field is the day plus 0001, so 20230301 gives the flow order 202303010001.
QString flowLine(const QString& day, const QString& code, const QString& credit, const QString& abstract = "汇缴")
{
    return record(kFlowWidths, {"10", "123456789205", "0", credit, day, code, abstract, "100.5", "3", "P001", day + "0001"});
}

class LedgerBook : public PrintsFixture {
protected:
    // A test's download hook refers to its local variables, which are gone by now. Resetting the
    // hooks keeps a later test from calling it.
    void TearDown() override
    {
        ConnectionHooks() = TConnectionHooks{};
        PrintsFixture::TearDown();
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString f = dir.file(name);
        QFile file(f);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return f;
    }
    static QByteArray utf8(const QStringList& lines) { return lines.join("\r\n").toUtf8(); }
};

} // namespace

TEST_F(LedgerBook, MonthsAndYearsAreCheckedWithTheEditToFocus)
{
    const QDate today(2024, 3, 15);
    // A wrong length or a letter is blamed on the month it stands in. An end before the start
    // sends the focus to start, but an end after the current month, 202404 against March 2024,
    // sends it to end. Blanks around a month are accepted, and the current month itself is
    // allowed.
    const struct {
        const char *start, *end, *message, *focus;
    } cases[] = {
        {"20231", "202312", "起始年月输入错误！", "start"},
        {"2023ab", "202312", "起始年月输入错误！", "start"},
        {"", "202312", "起始年月输入错误！", "start"},
        {"202301", "2023", "截止年月输入错误！", "end"},
        {"202301", "202212", "截止年月不能小于起始年月！", "start"},
        {"202301", "202404", "截止年月不允许大于当前年月!", "end"},
        {" 202301 ", "202403", "", ""},
    };
    for (const auto& c : cases) {
        const LedgerCheck r = CheckLedgerMonths(c.start, c.end, today);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.start << "-" << c.end;
        EXPECT_EQ(r.focus, QString::fromUtf8(c.focus)) << c.start << "-" << c.end;
    }
    EXPECT_EQ(CheckLedgerYear("2025", today), "所填年度不允许大于当前年度!");
    EXPECT_EQ(CheckLedgerYear("20", today), "年度输入错误！");
    EXPECT_EQ(CheckLedgerYear("", today), "年度输入错误！");
    EXPECT_EQ(CheckLedgerYear("2024", today), "");
}

TEST_F(LedgerBook, TheImportReplacesTheYearAndRollsBackOnABadLine)
{
    // The 2022 row has to survive the import of 2023, while the old 2023 row has to go. The log
    // time in 2000 also leaves 2022 stale in the freshness check below, where the newly imported
    // 2023 is fresh.
    dm->Conn.exec("insert into tb10_day_flow (zhlx, happen_date, summary, logtime) values ('10', '20220105', 'F01', "
                  "'2000-01-01 00:00:00'), ('10', '20230105', 'F01', '2000-01-01 00:00:00')");
    // The staff-change section is empty: "--" is the last line.
    QString file = write("a.txt", utf8({flowLine("20230301", "F01", "1000.5"), flowLine("20230302", "F03", "0"), "--"}));
    QString error;
    ASSERT_TRUE(ImportDayFlow(file, "2023", &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(rows("select happen_date || ':' || summary || ':' || ifnull(abstract, '') || ':' || ifnull(dfje, '') || ':' || "
                   "ifnull(balance, '') || ':' || ifnull(flow_order, '') from tb10_day_flow order by happen_date"),
              (QStringList{"20220105:F01::::", "20230301:F01:汇缴:1000.5:100.5:202303010001",
                           "20230302:F03:汇缴:0:100.5:202303020001"}));
    EXPECT_EQ(rows("select count(*) from TB13_PRI_MODIFY"), QStringList{"0"});
    EXPECT_TRUE(DayFlowIsFresh("2023", QDateTime::currentDateTime()));
    EXPECT_FALSE(DayFlowIsFresh("2022", QDateTime::currentDateTime()));

    // Staff changes after "--", and a GB18030 file.
    const QString change = record(kChangeWidths, {"10", "000000001205", "202303", "20230310", "1", "2", "0.5", "F01",
                                                  "123456789205", "300", "x"});
    QStringEncoder gb("GB18030");
    // Lines end in a bare line feed here and in CR LF above; the import takes both.
    file = write("b.txt", QByteArray(gb.encode(QStringList{flowLine("20230401", "F01", "7", "国标摘要"), "--", change}.join("\n"))));
    ASSERT_TRUE(ImportDayFlow(file, "2023", &error)) << error.toStdString();
    EXPECT_EQ(rows("select abstract from tb10_day_flow where happen_date like '2023%'"), QStringList{"国标摘要"});
    EXPECT_EQ(rows("select PRI_ACCOUNT || ':' || interest from TB13_PRI_MODIFY"), QStringList{"000000001205:0.5"});

    // A malformed amount in line 2 rolls the year back.
    const QString before = rows("select group_concat(happen_date) from tb10_day_flow").join(",");
    file = write("c.txt", utf8({flowLine("20230501", "F01", "1"), flowLine("20230502", "F01", "1x")}));
    EXPECT_FALSE(ImportDayFlow(file, "2023", &error));
    EXPECT_TRUE(error.contains("2")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(rows("select group_concat(happen_date) from tb10_day_flow").join(","), before);
    EXPECT_EQ(rows("select count(*) from TB13_PRI_MODIFY"), QStringList{"1"});

    // An injected database failure rolls back too.
    dm->Conn.exec("create trigger fail before insert on tb10_day_flow when new.happen_date = '20230602' "
                  "begin select raise(abort, 'injected'); end");
    // The trigger lets 1 June in and aborts on 2 June, so there is a stored row to undo.
    file = write("d.txt", utf8({flowLine("20230601", "F01", "1"), flowLine("20230602", "F01", "1")}));
    EXPECT_FALSE(ImportDayFlow(file, "2023", &error));
    EXPECT_EQ(rows("select group_concat(happen_date) from tb10_day_flow").join(","), before);
}

TEST_F(LedgerBook, YearsComeDownInOrderAndAFailureStopsThem)
{
    SysInfo.isLJ = SysInfo.isConn = true;
    QStringList asked;
    int failAt = -1;
    // Stands in for the transfer: it writes a one-line file for the year in the last four
    // characters of the parameters and reports through the global FtpParams. The request is added
    // to asked first, so failAt counts from 1, and -1 never matches.
    ConnectionHooks().ftpDownloadFile = [&](const QString& servlet, const QString& params, const QString& local) {
        asked << servlet + params;
        const QString year = params.right(4);
        QFile f(local);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(flowLine(year + "0101", "F01", "1").toUtf8());
        f.close();
        FtpParams.LocalFile = local;
        FtpParams.isSuccess = asked.size() == failAt ? 0 : 1;
    };
    QDir().mkpath(SysInfo.AppPath + "download");
    QStringList statuses;
    const auto status = [&](const QString& s) { statuses << s; };
    EXPECT_TRUE(DownloadLedgerYears(2021, 2024, status));
    EXPECT_EQ(asked, (QStringList{"/DownloadServlet?opcode=801&date=2021", "/DownloadServlet?opcode=801&date=2022",
                                  "/DownloadServlet?opcode=801&date=2023", "/DownloadServlet?opcode=801&date=2024"}));
    EXPECT_EQ(rows("select count(*) from tb10_day_flow"), QStringList{"4"});
    EXPECT_TRUE(statuses.isEmpty());
    // The rows of the first run are still there, yet the years are requested again:
    // DownloadLedgerYears itself does not skip loaded years. The third request, for 2023, fails,
    // so 2024 is never asked for and one status text appears.
    asked.clear();
    failAt = 3;
    EXPECT_FALSE(DownloadLedgerYears(2021, 2024, status));
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(statuses, QStringList{"下载数据失败，请重试。"});
}
