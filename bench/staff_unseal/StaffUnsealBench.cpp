// The batch unsealing over 100,000 staff, one in five of them sealed, in a database of the template
// schema: the candidates opened in the batch window's grid until painted, against the bare sqlite3_step
// fetch of the same statement; a 1,000-row import matched against those candidates, against reading the
// same workbook.

#include "Amounts.h"
#include "BatchUnsealing.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "BenchDatabase.h"
#include "DataModule.h"
#include "Records.h"
#include "ScriptedInteraction.h"
#include "TfPLQF.h"
#include "PairedRatio.h"
#include "Workbook.h"
#include "YJCECal.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The import formulas below divide this by 5 and by 10, so it has to stay a multiple of 10 for the
// index patterns to hold.
constexpr int kStaff = 100000;
constexpr int kImportRows = 1000;

// Twelve digits, unique per person: i = 5 gives 100000005205.
QString accountOf(int i) { return QString::number(100000000 + i) + QStringLiteral("205"); }
// i = 47 takes family 7, given 2 and given 6: 黄娜强. At most 8,000 combinations exist, so many of
// the 100,000 staff share a name; account and ID number tell them apart.
QString nameOf(int i)
{
    static const char16_t family[] = u"张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗";
    static const char16_t given[] = u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂";
    return QString(QChar(family[i % 20])) + QChar(given[(i / 20) % 20]) + QChar(given[(i / 7) % 20]);
}
// 18 digits, kept unique by the last eight: i = 5 gives 440301197510000005.
QString idOf(int i) { return QStringLiteral("44030119%1%2").arg(70 + i % 30).arg(10000000 + i); }
bool sealed(int i) { return i % 5 == 0; }
// Last digit 3 means an open basic account with a sealed supplementary one, 5 the reverse, and 0 a
// sealed basic account alone. That makes 20,000 sealed basic and 10,000 sealed supplementary rows.
bool hasSupplementary(int i) { return i % 10 == 3 || i % 10 == 5; }

// Member order matters: destruction runs backwards, so the form goes before the data module it
// works on, and the folder holding the database goes last.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfPLQF> form;
    QString workbook;

    Fixture()
    {
        // A fixed date instead of the clock gives every run the same input.
        SysInfo.DateTime = QStringLiteral("20240615");
        JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
        // This also points DM at the new module, so it comes before the form is built.
        dm = zkwbench::openTemplateDatabase(dir);
        zkw::db::Connection& conn = dm->Conn;
        generateStaff(conn);
        LoadCodeListsFrom(dm->aqTemp);
        writeImportWorkbook();
        DBFormInfo.FormCaption = QStringLiteral("批量启封");
        form = std::make_unique<TfPLQF>();
        form->resize(1000, 700);
        form->show();
        // Handles the first show here, so its layout and painting don't fall into the first timed
        // run.
        QApplication::processEvents();
    }

    // Staff with basic records; one in five sealed, with a supplementary account for one in five (sealed
    // when the basic one is not); numbers linked to 40 departments.
    static void generateStaff(zkw::db::Connection& conn)
    {
        // One transaction for all rows; otherwise SQLite would commit after each insert.
        zkw::db::Transaction tx(conn);
        conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) values "
                                 "('10', '887460931205', '202405', '12', '0'), ('20', '209887460932', '202404', '5', '0')"));
        for (int d = 1; d <= 40; ++d)
            conn.exec(QStringLiteral("insert into department (masterid, deptid, deptname, dmemo) values ('000', ?, ?, '')"),
                      {QStringLiteral("%1").arg(d, 2, 10, QChar(u'0')), QStringLiteral("部门%1").arg(d)});
        zkw::db::Prepared basic(conn, QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, salary, "
                                                     "sex, birth_month) values (?, ?, ?, 6000, '1', '198001')"));
        zkw::db::Prepared priv(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, "
                                                    "month_pay, surplus_def, surplus_liv, last_pay_month, open_date) "
                                                    "values (?, ?, ?, ?, ?, 1440, 32000.5, 2880, '202403', '20150301')"));
        zkw::db::Prepared emp(conn, QStringLiteral("insert into employee (empid, pri_account, alias) values (?, ?, '')"));
        zkw::db::Prepared link(conn, QStringLiteral("insert into deptemp (deptid, empid, orderid) values (?, ?, ?)"));
        for (int i = 0; i < kStaff; ++i) {
            const QString account = accountOf(i);
            const QString empid = QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0'));
            basic.exec({account, idOf(i), nameOf(i)});
            priv.exec({"10", account, account, nameOf(i), sealed(i) ? "9906" : "010"});
            emp.exec({empid, account});
            // The supplementary row has its own account number but keeps the basic one in
            // pri_account1, which ties the two together.
            if (hasSupplementary(i))
                priv.exec({"20", SuppAccountOf(account), account, nameOf(i), i % 10 == 3 ? "9907" : "010"});
            // The number is padded to two digits like the deptid values above: i = 41 goes to
            // department 02 with orderid 42.
            link.exec({QStringLiteral("%1").arg(1 + i % 40, 2, 10, QChar(u'0')), empid, i + 1});
        }
        tx.commit();
    }

    // Sealed basic accounts and sealed supplementary accounts, spread over the unit.
    void writeImportWorkbook()
    {
        zkw::workbook::Sheet sheet;
        const char* const headers[] = {"账户类型", "公积金账号", "姓名", "身份证号", "工资基数", "缴存比例", "填表日期"};
        for (int c = 0; c < 7; ++c)
            sheet.setText(0, c, QString::fromUtf8(headers[c]));
        for (int r = 1; r <= kImportRows; ++r) {
            const bool supp = r % 2 == 0;
            // Both forms hit sealed accounts only: r = 2 gives 1943, ending in 3, and r = 1 gives
            // 445, a multiple of 5. 97 and 89 share no factor with 10,000 and 20,000, so no
            // account comes twice in the 1,000 rows.
            const int i = supp ? (r * 97 % (kStaff / 10)) * 10 + 3 : (r * 89 % (kStaff / 5)) * 5;
            sheet.setText(r, 0, supp ? QStringLiteral("补充") : QStringLiteral("基本"));
            sheet.setText(r, 1, supp ? SuppAccountOf(accountOf(i)) : accountOf(i));
            sheet.setText(r, 2, nameOf(i));
            sheet.setText(r, 3, idOf(i));
            if (!supp)
                sheet.setText(r, 4, QStringLiteral("6000"));
            sheet.setText(r, 5, supp ? QStringLiteral("5") : QString());
            sheet.setText(r, 6, QStringLiteral("2024-06-15"));
        }
        workbook = dir.filePath(QStringLiteral("qf.xlsx"));
        zkw::workbook::writeWorkbook(sheet, workbook);
    }
};


using Measure = zkwbench::Measure<Fixture>;
using zkwbench::bareFetch;

QString candidatesSql()
{
    zkw::db::Params params;
    // The parameters are dropped because bareFetch binds nothing. The filters stay empty for that
    // reason: a placeholder they added would be read as NULL.
    return UnsealCandidatesSql({}, {}, params);
}

// "查询" with empty fields: the candidates reopened and the grid painted.
void openCandidates(Fixture& f)
{
    f.form->BitBtn4Click();
    QApplication::processEvents();
    // repaint() paints at once, where update() would only queue it, so the painting is inside the
    // measured time.
    f.form->DBGridEh1->view()->viewport()->repaint();
}

void runImport(Fixture& f)
{
    zkw::ui::ScriptedInteraction ui; // the closing message is answered unseen
    zkw::ui::Interaction* before = zkw::ui::setInteraction(&ui);
    UnsealRows list;
    ImportUnsealList(f.dm->aqZGZH, list, f.workbook);
    // Put back before ui goes out of scope, or the global interaction would point at a dead stack
    // object.
    zkw::ui::setInteraction(before);
    // Reports a short or long match with the import's last message, since the timing would then
    // stand for a different amount of work.
    if (list.size() != kImportRows && !ui.messages().isEmpty())
        std::fprintf(stderr, "import took %d rows: %s\n", int(list.size()), qPrintable(ui.messages().last().text));
}

// DoNotOptimize keeps the otherwise unused result from being optimised away.
void readBook(Fixture& f) { benchmark::DoNotOptimize(zkw::workbook::readWorkbook(f.workbook)); }

const Measure kMeasures[] = {
    {"the candidates opened and painted", openCandidates,
     [](Fixture& f) { bareFetch(f.dm->Conn.handle(), candidatesSql()); }},
    {"a 1,000-row import matched against the candidates / reading its workbook", runImport, readBook},
};

} // namespace

int main(int argc, char** argv)
{
    // The callback runs after the Google benchmarks while the fixture is still alive, so DM is
    // valid in it.
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, [] {
        std::printf("staff: %d; sealed candidates: %d\n", kStaff, DM->aqZGZH.recordCount());
    });
    // runPairedBench has destroyed the fixture and its data module by now, which leaves DM
    // dangling until this line.
    DM = nullptr;
    return status;
}
