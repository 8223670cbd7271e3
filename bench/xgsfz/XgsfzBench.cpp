// The ID-number correction over 100,000 staff: the window shown (its work table rebuilt, opened in the
// grid and painted) against rebuilding the same work table and the bare sqlite3_step fetch of its rows.

#include "BenchDatabase.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "IdCard.h"
#include "IdCorrection.h"
#include "PairedRatio.h"
#include "Records.h"
#include "TfXGSFZ.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kStaff = 100000;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfXGSFZ> form;

    Fixture()
    {
        SysInfo.Account = QStringLiteral("887460931205");
        dm = zkwbench::openTemplateDatabase(dir);
        // Every 50th number has a wrong check character, so the grid paints some rows red.
        zkwbench::seedStaff(dm->Conn, {.count = kStaff,
                                       .privateColumns = QStringLiteral(", hj_state"),
                                       .privateValues = QStringLiteral(", '010'"),
                                       .idCard = [](int i) {
                                           QString id = AddIdCheckDigit(
                                               QStringLiteral("44030119700101%1").arg(i % 1000, 3, 10, QChar(u'0')));
                                           if (i % 50 == 0)
                                               id[17] = id[17] == u'0' ? u'1' : u'0';
                                           return id;
                                       }});
    }
};

void showForm(Fixture& f)
{
    f.form = std::make_unique<TfXGSFZ>();
    f.form->resize(1000, 700);
    f.form->show();
    QApplication::processEvents(); // the form rebuilds and opens its table once it is shown

    f.form->DBGridEh1->view()->viewport()->repaint();
    if (DM->aqMaster.recordCount() != kStaff)
        std::fprintf(stderr, "the window shows %d rows\n", DM->aqMaster.recordCount());
}

void closeForm(Fixture& f)
{
    f.form.reset();
    DM->aqMaster.close();
}

const zkwbench::Measure<Fixture> kMeasures[] = {
    {"the ID correction shown over 100,000 staff / its work table rebuilt and fetched bare", showForm,
     [](Fixture& f) {
         BuildIdCorrectionTable();
         zkwbench::bareFetch(f.dm->Conn.handle(), IdCorrectionSelect());
     },
     closeForm},
};

} // namespace

int main(int argc, char** argv)
{
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, [] { std::printf("staff: %d\n", kStaff); });
    DM = nullptr;
    return status;
}
