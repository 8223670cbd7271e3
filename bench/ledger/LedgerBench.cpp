// The annual statement with supplementary lines of 20,000 persons, filled from the database and laid out,
// against the engine laying out the same rows handed in ready (the goal: 1.5 or less); and the import of a
// 50,000-line ledger file against the bare prepared insert of the same rows in one transaction (2 or less).

#include "Amounts.h"
#include "BenchDatabase.h"
#include "CapturePreview.h"
#include "DataFiles.h"
#include "LedgerBook.h"
#include "LedgerPrints.h"
#include "PairedRatio.h"
#include "Report.h"
#include "ReportLayout.h"
#include "RptPub.h"
#include "ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Accounts are built as 100000000 + i plus "205", so they stay twelve digits long, the width of
// the account field, for counts far above this one. The measure labels below spell out 20,000
// persons and 50,000 lines (40,000 + 10,000) as plain text, so they have to be changed together
// with these constants.
constexpr int kPersons = 20000;
constexpr int kFlowLines = 40000;
constexpr int kChangeLines = 10000;
const QString kTemplate = QStringLiteral("年度结存单(补).xml");
const QString kSource = QStringLiteral("RMDBDataSet1");

// The preview lays the report out page by page, as the preview window does before showing it.
class LayoutPreview : public zkw::ui::ScriptedInteraction {
public:
    // Runs inside the print routine's own call, while RMReport1() still holds that report's input,
    // so the layout time counts towards the routine being measured. The sink drops each page, as
    // layoutReady's does, which leaves both sides with the same output work.
    bool previewReport(zkw::ui::ReportPreview&) override
    {
        pages = zkw::report::layoutReportPages(RMReport1().layoutInput(), [](zkw::report::Page&&) {});
        return false;
    }
    // Overwritten by every preview: it holds the page count of the latest layout, and 0 before the
    // first.
    int pages = 0;
};

// Pads on the right with blanks and does not cut: cell("F01", 8) gives F01 and five blanks, but a
// text longer than its width would push every later field of the line out of place. The width
// counts UTF-16 units, not bytes, so a Chinese character takes one position.
QString cell(const QString& text, int width) { return text.leftJustified(width, u' '); }

// Members are destroyed in reverse order, so dm goes before dir and the database module is gone by
// the time the temporary directory is removed.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    LayoutPreview preview;
    zkw::report::ReportTemplate tmpl;
    // Filled once by the capture in the constructor and then laid out again by each layoutReady
    // run; the layout input names it as its main source.
    zkw::report::RowsDataSource ready{kSource};
    QVariantMap variables;
    QByteArray ledgerFile;
    QList<QStringList> flowRows, changeRows; // the file's records cut, for the bare insert

    Fixture()
    {
        dm = zkwbench::openTemplateDatabase(dir);
        // The trailing slash is needed because file names are appended to this path directly, as
        // in the copy and the template load below.
        SysInfo.RptPath = dir.filePath(QStringLiteral("Reports")) + u'/';
        QDir().mkpath(SysInfo.RptPath);
        QFile::copy(QStringLiteral(ZKW_SOURCE_DIR "/resources/Reports/") + kTemplate, SysInfo.RptPath + kTemplate);
        SysInfo.CompanyName = QStringLiteral("岷安市测试有限公司");
        SysInfo.Account = QStringLiteral("123456789205");
        // The statement tables must be filled before PrintAnnualStatementBC runs below, or the
        // capture would have none of these persons to take.
        fillStatements();
        makeLedgerFile();

        // The engine's own input: the template and the very rows and variables the routine hands it.
        QString error;
        tmpl = *zkw::report::ReportTemplate::loadFile(SysInfo.RptPath + kTemplate, &error);
        zkwbench::CapturePreview capture(variables, ready);
        // The capture is a local object, so it is installed for this single print and replaced by
        // the preview member before the constructor ends; otherwise the global interaction would
        // point at a destroyed object. From then on each print goes through LayoutPreview.
        zkw::ui::setInteraction(&capture);
        PrintAnnualStatementBC(QStringLiteral("2023"), {}, {});
        zkw::ui::setInteraction(&preview);
    }
    ~Fixture()
    {
        // The interaction points at the member preview, so it is cleared here in the body, which
        // runs before any member is destroyed. DM is cleared at the same point, ahead of dm.
        zkw::ui::setInteraction(nullptr);
        DM = nullptr;
    }

    void fillStatements()
    {
        zkw::db::Connection& conn = dm->Conn;
        // One transaction spans all 40,000 inserts, two per person; without it SQLite would commit
        // each row separately and the setup would take far longer.
        conn.exec(QStringLiteral("begin"));
        // The table name is put in through %1 because SQL cannot bind a table name; both tables
        // take the same column list. The eight question marks match the eight values given in each
        // call below, in order.
        const QString insert = QStringLiteral(
            "insert into %1 (empid, name, pri_account, unit_code, unit_name, surplus2, unit_amount, m1, m2, m3, m4, "
            "m5, m6, m7, m8, m9, m10, m11, m12, cur_year_repaynum, cur_year_repay, cur_year_pay, cur_year_draw, "
            "cur_year_interest, this_surplus, niandu, logtime) values (?, ?, ?, '123456789205', '岷安市测试有限公司', "
            "?, ?, '0110', '0210', '0310', '0410', '0510', '0610', '0710', '0810', '0910', '1010', '1110', '1210', "
            "0, 0, ?, 0, ?, ?, '2023', '2024-01-01 00:00:00')");
        for (int i = 0; i < kPersons; ++i) {
            const QString basic = QString::number(100000000 + i) + QStringLiteral("205");
            const QString name = QStringLiteral("职工%1").arg(i);
            conn.exec(insert.arg(QStringLiteral("TB20_ZKWJCD")),
                      {QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')), name, basic, 30000 + i % 997, 1300,
                       15600, 512.25, 45000 + i % 997});
            // The supplementary row repeats the person's empid and name, and its account is
            // derived from the basic one. Its figures add up: 5000 brought forward + 12 × 300 paid
            // + 90.5 interest = 8690.5.
            conn.exec(insert.arg(QStringLiteral("TB21_ZKWJCD_EXTRA")),
                      {QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')), name, SuppAccountOf(basic), 5000, 300,
                       3600, 90.5, 8690.5});
        }
        conn.exec(QStringLiteral("commit"));
    }

    void makeLedgerFile()
    {
        QStringList lines;
        for (int i = 0; i < kFlowLines; ++i) {
            // The day stops at 28 so that every month, February included, gets a valid date: i =
            // 13 gives month 2 and day 14, so 20230214.
            const QString day = QStringLiteral("2023%1%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            // Every fifth line (i = 0, 5, 10...) carries 300.00 in the first amount with F03, the
            // others 1500.50 in the second with F01. The last field joins the 8-digit day and the
            // 8-digit line number, which fills its 16 positions exactly and keeps it unique. The
            // widths add up to 115 characters.
            lines << cell("10", 2) + cell("123456789205", 12) + cell(i % 5 ? "0" : "300.00", 13) +
                         cell(i % 5 ? "1500.50" : "0", 13) + cell(day, 8) + cell(i % 5 ? "F01" : "F03", 8) +
                         cell(QStringLiteral("汇缴%1").arg(i), 16) + cell(QString::number(100000 + i), 13) +
                         cell("3", 6) + cell(QStringLiteral("V%1").arg(i), 8) +
                         cell(day + QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), 16);
        }
        // This line divides the two record layouts: the flow lines stand before it, the change
        // lines after it.
        lines << QStringLiteral("--");
        // The accounts are those of the first 10,000 persons from fillStatements. These lines are
        // 111 characters wide and have their own field order, so they cannot be cut with the flow
        // widths.
        for (int i = 0; i < kChangeLines; ++i)
            lines << cell("10", 2) + cell(QString::number(100000000 + i) + "205", 12) + cell("202306", 6) +
                         cell("20230610", 8) + cell("35210.40", 13) + cell("0", 13) + cell("12.5", 13) +
                         cell("F01", 3) + cell("123456789205", 12) + cell("1300", 13) +
                         cell(QStringLiteral("%1").arg(i, 16, 10, QLatin1Char('0')), 16);
        ledgerFile = lines.join(QStringLiteral("\r\n")).toUtf8();
        QString error;
        // The rows for the bare insert are cut from the finished file, not built a second time, so
        // both sides work from the same bytes. Section 0 goes to flowRows and any other section to
        // changeRows.
        ScanLedgerFile(ledgerFile, [this](int section, int, const QStringList& f) {
            (section == 0 ? flowRows : changeRows).append(f);
        }, error);
    }

    QString ledgerPath() const { return dir.filePath(QStringLiteral("9304")); }

    // Untimed before each import run: the file written again (the import deletes it) and the tables empty.
    void resetLedger()
    {
        // WriteOnly truncates a file that is still there, so the content is the same whether or
        // not the last import removed it.
        QFile f(ledgerPath());
        f.open(QIODevice::WriteOnly);
        f.write(ledgerFile);
        f.close();
        // Only rows are deleted; the tables and their indexes stay, so inserts still pay for index
        // upkeep.
        dm->Conn.exec(QStringLiteral("delete from tb10_day_flow"));
        dm->Conn.exec(QStringLiteral("delete from TB13_PRI_MODIFY"));
    }

    void importLedger()
    {
        QString error;
        // The year matches the 2023 dates written by makeLedgerFile. A failure is printed and the
        // run goes on, so check stderr before trusting a ratio.
        if (!ImportDayFlow(ledgerPath(), QStringLiteral("2023"), &error))
            std::fprintf(stderr, "import failed: %s\n", qPrintable(error));
    }

    // The same rows bound into two prepared inserts in one transaction, straight through sqlite3.
    void bareInsert()
    {
        sqlite3* db = dm->Conn.handle();
        // SQLite does not nest begin, so no other transaction may be open on this connection here.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        // The numbers are zero-based field positions: 2, 3 and 7 are jfje, dfje and balance.
        // Eleven fields come from the file and the twelfth parameter, logtime, is added by
        // insertRows.
        insertRows(db,
                   "insert into tb10_day_flow (zhlx, unit_code, jfje, dfje, happen_date, summary, abstract, balance, "
                   "bgrs, credence_no, flow_order, logtime) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   flowRows, {2, 3, 7}, true);
        // Here 4, 5, 6 and 9 are cur_surplus_def, cur_surplus_liv, interest and month_pay. The
        // eleven fields fill all eleven parameters, so no log time is added.
        insertRows(db,
                   "insert into TB13_PRI_MODIFY (zhlx, PRI_ACCOUNT, pay_month, happen_date, cur_surplus_def, "
                   "cur_surplus_liv, interest, summary, unit_code, month_pay, flow_order) values "
                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   changeRows, {4, 5, 6, 9}, false);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }

    static void insertRows(sqlite3* db, const char* sql, const QList<QStringList>& rows, QList<int> numbers,
                           bool logTime)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        for (const QStringList& row : rows) {
            int n = 0;
            for (int i = 0; i < row.size(); ++i) {
                // SQLite parameters count from 1 and the row's fields from 0, so n runs one ahead
                // of i: field 2 is bound as parameter 3.
                ++n;
                if (numbers.contains(i)) {
                    sqlite3_bind_double(stmt, n, row[i].toDouble());
                } else {
                    const QByteArray t = row[i].toUtf8();
                    // SQLite must copy the text, because t is gone at the end of this pass, before
                    // the step. The log time below is a literal that outlives the statement and
                    // needs no copy.
                    sqlite3_bind_text(stmt, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
            }
            if (logTime)
                sqlite3_bind_text(stmt, ++n, "2024-01-01 00:00:00", -1, SQLITE_STATIC);
            sqlite3_step(stmt);
            // The reset makes the statement ready to bind again but keeps the old values, so each
            // row has to bind every parameter anew.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }

    void layoutReady()
    {
        zkw::report::LayoutInput in;
        // The input points at the fixture's template and rows, so neither is loaded or built
        // within the timing.
        in.tmpl = &tmpl;
        in.variables = variables;
        in.sources = {&ready};
        in.mainSource = ready.name();
        zkw::report::layoutReportPages(in, [](zkw::report::Page&&) {});
    }
};

// In each pair the program's routine comes first and the bare work second. PrintAnnualStatementBC
// reaches the layout through the preview the constructor left installed, so that side covers
// reading the database and laying out.
const zkwbench::Measure<Fixture> kMeasures[] = {
    {"annual statement with supplementary lines of 20,000 persons, from the database and laid out / laid out from memory",
     [](Fixture&) { PrintAnnualStatementBC(QStringLiteral("2023"), {}, {}); }, [](Fixture& f) { f.layoutReady(); }},
    {"import of a 50,000-line ledger file / bare prepared insert of its rows in one transaction",
     [](Fixture& f) { f.importLedger(); }, [](Fixture& f) { f.bareInsert(); }, [](Fixture& f) { f.resetLedger(); }},
};

} // namespace

int main(int argc, char** argv)
{
    return zkwbench::runPairedBench(argc, argv, kMeasures, [] {
        Fixture& f = zkwbench::fixture<Fixture>();
        // The record counts come from the parsed file, so they should read 40000 + 10000; other
        // numbers mean the generated lines and ScanLedgerFile disagree on the layout. The casts to
        // qint64 match %lld.
        std::printf("statement rows handed to the engine: %d (%d pages); ledger file %lld bytes, %lld + %lld records\n",
                    f.ready.rowCount(), f.preview.pages, qint64(f.ledgerFile.size()), qint64(f.flowRows.size()),
                    qint64(f.changeRows.size()));
    });
}
