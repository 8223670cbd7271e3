// The supplementary-entry manager over 50,000 local entries: the window shown (its lists filled, the
// entries opened in the grid and painted) against the bare sqlite3_step fetch of the same rows.

#include "BenchDatabase.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "PairedRatio.h"
#include "Records.h"
#include "SupplementaryManager.h"
#include "TfBJGL.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kEntries = 50000;

// Members are destroyed in reverse order: the window goes before the data module it shows, and the
// module before the temporary folder.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfBJGL> form;

    Fixture()
    {
        SysInfo.Account = QStringLiteral("887460931205");
        dm = zkwbench::openTemplateDatabase(dir);
        zkw::db::Connection& conn = dm->Conn;
        zkw::db::Prepared entry(conn, QStringLiteral(
            "insert into RPT_BJ (operid, workdate, zhlx, pri_account, bjyy, datefrom1, dateto1, jcbl1, ybje1, bjhj1, "
            "bjhe, Flag_ZL) values (?, ?, '10', ?, ?, '202401', '202403', 0.12, 300, 900, 900, '1')"));
        zkw::db::Prepared emp(conn, QStringLiteral("insert into employee (empid, pri_account) values (?, ?)"));
        // For i = 13 the date is 20240214 and the reason code 2. Days stop at 28, so every month
        // gets valid dates. Only even i get an employee row, so the list holds entries both with
        // and without one.
        zkwbench::seedStaff(conn, {.count = kEntries, .more = [&](int i, const QString& account) {
                                       const QString day = QStringLiteral("2024%1%2")
                                                               .arg(1 + i % 12, 2, 10, QChar(u'0'))
                                                               .arg(1 + i % 28, 2, 10, QChar(u'0'));
                                       entry.exec({QString::number(i), day, account, QString::number(1 + i % 6)});
                                       if (i % 2 == 0)
                                           emp.exec({QString::number(i), account});
                                   }});
        // Loaded here rather than in showForm, so the code lists are ready before the window first
        // opens.
        LoadCodeListsFrom(dm->aqTemp);
    }
};

void showForm(Fixture& f)
{
    f.form = std::make_unique<TfBJGL>();
    f.form->resize(1000, 700);
    f.form->show();
    QApplication::processEvents(); // the form fills its lists and opens the entries once shown
    // repaint() paints at once, where update() would only queue it, so the painting falls inside
    // this function.
    f.form->DBGridEh1->view()->viewport()->repaint();
    // A wrong count is only reported; the run goes on, so check stderr before using the ratio.
    if (DM->aqBJ.recordCount() != kEntries)
        std::fprintf(stderr, "the window shows %d rows\n", DM->aqBJ.recordCount());
}

void closeForm(Fixture& f)
{
    // The window is destroyed before its dataset closes, so no grid follows the closing, and the
    // next showForm starts with a closed dataset.
    f.form.reset();
    DM->aqBJ.close();
}

QString entriesSql()
{
    zkw::db::Params params;
    // The bare fetch receives only this text and no parameters, so it relies on the empty filters
    // adding no placeholders.
    return SupplementaryEntriesSql({}, {}, params) + QStringLiteral(" order by a.workdate");
}

const zkwbench::Measure<Fixture> kMeasures[] = {
    {"the supplementary entries shown over 50,000 rows / the same rows fetched bare", showForm,
     [](Fixture& f) { zkwbench::bareFetch(f.dm->Conn.handle(), entriesSql()); }, closeForm},
};

} // namespace

int main(int argc, char** argv)
{
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, [] { std::printf("entries: %d\n", kEntries); });
    // Cleared so that nothing reaches the fixture's data module through the global while the
    // program exits.
    DM = nullptr;
    return status;
}
