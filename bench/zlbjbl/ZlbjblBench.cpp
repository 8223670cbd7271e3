// The one-person supplementary payment over 100,000 basic accounts: the window shown (its staff grid
// opened and painted) against the bare sqlite3_step fetch of the same rows.

#include "BenchDatabase.h"
#include "BusinessRecords.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "PairedRatio.h"
#include "Records.h"
#include "TfZLBJBL.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kStaff = 100000;

// Members are destroyed in reverse order: the form first, then the data module, and last the
// folder that holds its database.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfZLBJBL> form;

    Fixture()
    {
        SysInfo.Account = QStringLiteral("887460931205");
        // The same type that staffSql() filters by, so that the window and the bare fetch are
        // compared on the same accounts.
        ZLHBJInfo.sZHLX = QStringLiteral("10");
        dm = zkwbench::openTemplateDatabase(dir);
        zkwbench::seedStaff(dm->Conn, {.count = kStaff,
                                       .privateColumns = QStringLiteral(", hj_state, month_pay"),
                                       .privateValues = QStringLiteral(", '010', 600"),
                                       .idCard = [](int i) {
                                           // The last four digits repeat every 10,000 staff:
                                           // numbers 5 and 10005 both get 440301197001010005.
                                           return QStringLiteral("44030119700101%1").arg(i % 10000, 4, 10, QChar(u'0'));
                                       }});
    }
};

// The sort is part of the query, so the bare fetch pays for ordering the rows as well.
QString staffSql() { return QStringLiteral("select * from v_zhxx_new where 1 = 1 and zhlx = '10' order by pri_account"); }

void showForm(Fixture& f)
{
    f.form = std::make_unique<TfZLBJBL>();
    f.form->resize(1000, 700);
    f.form->show();
    QApplication::processEvents(); // the form opens its staff list once shown
    // repaint() paints before it returns, which puts the grid's painting inside the measured time;
    // update() would only queue it.
    f.form->DBGridEh1->view()->viewport()->repaint();
    if (DM->aqZGZH.recordCount() != kStaff)
        std::fprintf(stderr, "the window shows %d rows\n", DM->aqZGZH.recordCount());
}

void closeForm(Fixture& f)
{
    // The form goes before its dataset is closed. Closing the dataset makes the next showing open
    // the list afresh.
    f.form.reset();
    DM->aqZGZH.close();
}

const zkwbench::Measure<Fixture> kMeasures[] = {
    {"the supplementary payment's staff shown over 100,000 accounts / the same rows fetched bare", showForm,
     [](Fixture& f) { zkwbench::bareFetch(f.dm->Conn.handle(), staffSql()); }, closeForm},
};

} // namespace

int main(int argc, char** argv)
{
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, [] { std::printf("staff: %d\n", kStaff); });
    // The fixture owns the data module, so the global pointer is cleared once the run is over.
    DM = nullptr;
    return status;
}
