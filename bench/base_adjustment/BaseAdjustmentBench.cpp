// The base-adjustment list of 20,000 staff to PDF (query, memory table, layout and PDF through the
// preview seam), against the report engine alone laying out and writing the same rows handed in ready
// (the goal: 1.3 or less); and the 20,000-row list against 20 times the 1,000-row one (linear: 1 or less).

#include "BaseAdjustmentPrints.h"
#include "BusinessRecords.h"
#include "CapturePreview.h"
#include "DataModule.h"
#include "PairedRatio.h"
#include "Records.h"
#include "Report.h"
#include "ReportLayout.h"
#include "ReportPainter.h"
#include "RptPub.h"
#include "Schema.h"
#include "ScriptedInteraction.h"
#include "Upgrades.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The large list's rows (the first argument changes it, to profile at two sizes).
int kLarge = 20000;
constexpr int kSmall = 1000;
const QString kTemplate = QStringLiteral("年度基数调整清册.xml");

// The preview writes the report it is shown as PDF, as printing to a file would.
class PdfPreview : public zkw::ui::ScriptedInteraction {
public:
    explicit PdfPreview(QString path) : path_(std::move(path)) {}
    bool previewReport(zkw::ui::ReportPreview&) override
    {
        QString error;
        if (!zkw::report::writePdf(RMReport1().layoutInput(), path_, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }

private:
    QString path_;
};

// A data module on a database of `staff` adjusted basic accounts.
std::unique_ptr<TDM> staffDatabase(const QString& file, int staff)
{
    auto dm = std::make_unique<TDM>();
    zkw::db::Connection& conn = dm->Conn;
    conn.open(file);
    CreateTemplateTables(conn);
    zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
    RunUpgradeSteps(aqDo);
    conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, premon_pay_num, premon_pay_amount) "
                             "values ('10', '123456789205', ?, ?)"),
              {staff, staff * 500});
    conn.exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name, Address, Telephone, post_code) values "
                             "('123456789205', '岷安市测试有限公司', '文一路1号', '88886666', '310000')"));
    conn.exec(QStringLiteral("begin"));
    for (int i = 0; i < staff; ++i)
        conn.exec(QStringLiteral("insert into tb02_private_tmp (zhlx, pri_account, name, id_card_num, hj_state, "
                                 "month_pay, gz, jcjs) values ('10', ?, ?, ?, '010', ?, ?, ?)"),
                  {QString::number(100000000 + i) + QStringLiteral("205"), QStringLiteral("职工%1").arg(i),
                   QStringLiteral("44030119%1%2").arg(70 + i % 30).arg(10000000 + i), 480 + i % 50,
                   4000 + i % 1000 + 0.5, 500 + i % 50});
    conn.exec(QStringLiteral("commit"));
    return dm;
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> large;
    std::unique_ptr<TDM> small;
    std::unique_ptr<PdfPreview> preview;
    zkw::report::ReportTemplate tmpl;
    zkw::report::RowsDataSource ready{QStringLiteral("RMDBDataSet_JSTZQC")};
    QVariantMap variables;

    Fixture()
    {
        SysInfo.AppPath = dir.path() + u'/';
        SysInfo.RptPath = dir.filePath(QStringLiteral("Reports")) + u'/';
        QDir().mkpath(SysInfo.RptPath);
        QFile::copy(QStringLiteral(ZKW_SOURCE_DIR "/resources/Reports/") + kTemplate, SysInfo.RptPath + kTemplate);
        SysInfo.CompanyName = QStringLiteral("岷安市测试有限公司");
        SysInfo.Account = QStringLiteral("123456789205");
        RptInfo.IsJBZkw = true;
        large = staffDatabase(dir.filePath(QStringLiteral("large.mdb")), kLarge);
        small = staffDatabase(dir.filePath(QStringLiteral("small.mdb")), kSmall);
        preview = std::make_unique<PdfPreview>(dir.filePath(QStringLiteral("list.pdf")));
        zkw::ui::setInteraction(preview.get());

        // The engine's own input: the template and the very rows and variables the routine hands it.
        QString error;
        tmpl = *zkw::report::ReportTemplate::loadFile(SysInfo.RptPath + kTemplate, &error);
        zkwbench::CapturePreview capture(variables, ready);
        zkw::ui::setInteraction(&capture);
        DM = large.get();
        PrintBaseAdjustmentList();
        zkw::ui::setInteraction(preview.get());
    }
    ~Fixture()
    {
        zkw::ui::setInteraction(nullptr);
        DM = nullptr;
    }

    void printLarge()
    {
        DM = large.get();
        PrintBaseAdjustmentList();
    }
    void printSmall()
    {
        DM = small.get();
        PrintBaseAdjustmentList();
    }
    // With `times`, the milliseconds of the layout alone, then of the layout and PDF.
    void engineAlone(qint64 (*times)[2] = nullptr)
    {
        zkw::report::LayoutInput in;
        in.tmpl = &tmpl;
        in.variables = variables;
        in.sources = {&ready};
        in.mainSource = ready.name();
        QElapsedTimer t;
        if (times) {
            t.start();
            zkw::report::layoutReportPages(in, [](zkw::report::Page&&) {});
            (*times)[0] = t.restart();
        }
        QString error;
        zkw::report::writePdf(in, dir.filePath(QStringLiteral("ready.pdf")), &error);
        if (times)
            (*times)[1] = t.elapsed();
    }
    void twentySmall()
    {
        for (int i = 0; i < kLarge / kSmall; ++i)
            printSmall();
    }
};

const zkwbench::Measure<Fixture> kMeasures[] = {
    {"base-adjustment list of 20,000 staff to PDF / engine alone on the same rows",
     [](Fixture& f) { f.printLarge(); }, [](Fixture& f) { f.engineAlone(); }},
    {"base-adjustment list of 20,000 staff / 20 lists of 1,000", [](Fixture& f) { f.printLarge(); },
     [](Fixture& f) { f.twentySmall(); }},
};

} // namespace

// A 20,000-row list is some two thousand pages: three pairs of each measure, without the Google runs.
// `base_adjustment_bench [ROWS [engine|routine]]`: the large list of ROWS rows; with "engine", the
// engine alone on them three times, its layout and its layout with the PDF timed; with "routine", only the fixture, which
// runs the routine once without the engine (both for a profiler).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::atoi(argv[1]) > 0)
        kLarge = std::atoi(argv[1]);
    Fixture& f = zkwbench::fixture<Fixture>();
    std::printf("rows handed to the engine: %d; template %s\n", f.ready.rowCount(), qPrintable(kTemplate));
    if (argc > 2 && std::strcmp(argv[2], "routine") == 0) {
        // The fixture ran the routine once (its preview only took the rows).
        zkwbench::fixtureHolder<Fixture>().reset();
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[2], "engine") == 0) {
        for (int i = 0; i < 3; ++i) {
            qint64 times[2] = {};
            f.engineAlone(&times);
            std::printf("engine alone: layout %lld ms, layout and PDF %lld ms\n", times[0], times[1]);
        }
        zkwbench::fixtureHolder<Fixture>().reset();
        return 0;
    }
    for (const zkwbench::Measure<Fixture>& m : kMeasures)
        zkwbench::printPairedRatio(f, m, 3);
    std::fflush(stdout);
    zkwbench::fixtureHolder<Fixture>().reset();
    return 0;
}
