// The batch opening's import of a 1000-row workbook (half basic, half supplementary rows, each of these
// looked up among the unit's accounts) into a unit of 100,000 staff: every cell check, the calculator and
// the account lookups, as "导入" runs them. Baseline of the same run: reading that workbook alone, so the
// ratio is what the checks and lookups cost on top of the file (the goal: 5 or less). Second line: the
// same import into a unit of 100,000 staff against one of 10,000 (the goal: under 1.5, what grows with
// the data grows no faster than it).

#include "DataModule.h"
#include "ImportRunner.h"
#include "OnlineFuzzSupport.h"
#include "OpeningImport.h"
#include "PairedRatio.h"
#include "Schema.h"
#include "Upgrades.h"
#include "Workbook.h"
#include "YJCECal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRows = 1000;

QString idOf(int i)
{
    static const int w[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    // Born 1980-01-01, the serial from i.
    const QString first = QStringLiteral("11010119800101") + QStringLiteral("%1").arg(i % 1000, 3, 10, QChar(u'0'));
    int sum = 0;
    for (int k = 0; k < 17; ++k)
        sum += (first[k].unicode() - u'0') * w[k];
    return first + QString::fromLatin1("10X98765432")[sum % 11];
}

QString accountOf(int i) { return QStringLiteral("%1").arg(100000000000LL + i, 12, 10, QChar(u'0')); }

struct Unit {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    QString book;

    explicit Unit(int staffCount)
    {
        const QString file = dir.filePath(QStringLiteral("Zkw.mdb"));
        {
            zkw::db::Connection conn;
            conn.open(file);
            conn.exec(QStringLiteral("pragma synchronous = off"));
            CreateTemplateTables(conn);
            zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
            RunUpgradeSteps(aqDo);
            zkw::db::Transaction tx(conn);
            conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) "
                                     "values ('10', '887460931205', '202405', '12', '0')"));
            conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) "
                                     "values ('20', '209887460931', '202405', '5', '0')"));
            zkw::db::Prepared staff(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, "
                                                         "hj_state) values ('10', ?, ?, '张三', '010')"));
            zkw::db::Prepared basic(conn, QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, "
                                                         "salary) values (?, ?, '张三', 6000)"));
            for (int i = 0; i < staffCount; ++i) {
                staff.exec({accountOf(i), accountOf(i)});
                basic.exec({accountOf(i), idOf(i)});
            }
            tx.commit();
        }
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->Conn.open(file);
        JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "0", "2024", ""}};

        zkw::workbook::Sheet sheet;
        sheet.setText(0, 0, QStringLiteral("姓名"));
        for (int r = 1; r <= kRows; ++r) {
            const bool supp = r % 2 == 0;
            const int person = supp ? (r * 97) % staffCount : staffCount + r;
            sheet.setText(r, 0, QStringLiteral("张三"));
            sheet.setText(r, 1, idOf(person));
            sheet.setText(r, 2, supp ? QStringLiteral("补充") : QStringLiteral("基本"));
            if (supp) {
                sheet.setText(r, 3, accountOf(person));
                sheet.setText(r, 4, QStringLiteral("5"));
            } else {
                sheet.setText(r, 5, QStringLiteral("6000.5"));
            }
            sheet.setText(r, 6, QStringLiteral("2024-06-15"));
        }
        book = dir.filePath(QStringLiteral("list.xlsx"));
        zkw::workbook::writeWorkbook(sheet, book);
    }
};

// One import as "导入" runs it; the rows it took.
qsizetype importInto(Unit& unit)
{
    DM = unit.dm.get();
    SilentInteraction ui;
    zkw::ui::Interaction* previous = zkw::ui::setInteraction(&ui);
    BatchRows list;
    OpeningImportContext context;
    ImportRunnerOptions o;
    o.readRow = [&](const zkw::workbook::Sheet& sheet, int row) {
        QStringList out;
        if (!ReadOpeningImportRow(sheet, row, context, out))
            return false;
        list << out;
        return true;
    };
    RunImportFile(o, unit.book);
    zkw::ui::setInteraction(previous);
    if (list.size() != kRows)
        std::fprintf(stderr, "rows taken: %lld\n", static_cast<long long>(list.size()));
    return list.size();
}

struct Units {
    Unit large{100000};
    Unit small{10000};
};

const zkwbench::Measure<Units> kMeasures[] = {
    {"1000-row opening import at 100,000 staff / reading its workbook", [](Units& u) { importInto(u.large); },
     [](Units& u) { benchmark::DoNotOptimize(zkw::workbook::readWorkbook(u.large.book)); }},
    {"1000-row opening import at 100,000 staff / at 10,000 staff", [](Units& u) { importInto(u.large); },
     [](Units& u) { importInto(u.small); }},
};

} // namespace

int main(int argc, char** argv)
{
    return zkwbench::runPairedBench<Units>(argc, argv, kMeasures, [] {});
}
