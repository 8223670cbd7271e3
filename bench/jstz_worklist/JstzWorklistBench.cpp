// The annual base adjustment's work list over 20,000 staff (5,000 with a supplementary account, 300 no
// longer paying): the basic list opened in its grid with its footers against the bare fetch of its rows;
// a bulk salary edit of every row and CombPLCL against one prepared update per row in one transaction;
// the statistics line, the upload file and the peak memory against their budgets.

#include "BenchDatabase.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DatasetRules.h"
#include "Jstz.h"
#include "JstzDialogs.h"
#include "JstzForms.h"
#include "PairedRatio.h"
#include "Records.h"
#include "ScriptedInteraction.h"
#include "YJCECal.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kStaff = 20000;
constexpr int kSupplementary = 5000;
constexpr int kAbnormal = 300;
const QString kUnit = QStringLiteral("887460931205");

QString basicSql() { return QStringLiteral("select * from tb02_private_tmp where zhlx = '10' and hj_state = '010' order by hj_state"); }

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    zkw::ui::ScriptedInteraction ui; // any message shown is a failure, printed at the end
    std::unique_ptr<TFrm_JSTZ> form;

    Fixture()
    {
        zkw::ui::setInteraction(&ui);
        SysInfo.Account = kUnit;
        SysInfo.strAppYear = QStringLiteral("2024");
        SysInfo.strAppLastYear = QStringLiteral("2023");
        SysInfo.CompanyName = QStringLiteral("岷安市测试有限公司");
        JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
        dm = zkwbench::openTemplateDatabase(dir);
        zkw::db::Connection& conn = dm->Conn;
        zkw::db::Transaction tx(conn);
        conn.exec(QStringLiteral("delete from tb07_unit"));
        conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) values "
                                 "('10', ?, '202406', '12', '0'), ('20', '209887460931', '202406', '5', '0')"),
                  {kUnit});
        conn.exec(QStringLiteral("insert into tb06_unit_basic_tmp (unit_code) values (?)"), {kUnit});
        conn.exec(QStringLiteral("insert into Department (deptid, masterid, deptname) values ('001', '000', '一部')"));
        zkw::db::Prepared tmp(conn, QStringLiteral(
            "insert into tb02_private_tmp (zhlx, pri_account, pri_account1, name, id_card_num, unit_code, state, hj_state, "
            "empid, deptid, deptname, month_pay, gz, jcjs2, jcjs, jcbl, jcbl2) values (?, ?, ?, ?, ?, ?, '0', ?, ?, '001', "
            "'一部', 600, 5000, 0, 600, 12, null)"));
        zkw::db::Prepared priv(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, "
                                                    "hj_state, month_pay) values (?, ?, ?, ?, ?, 600)"));
        for (int i = 0; i < kStaff; ++i) {
            const QString account = QString::number(100000000 + i) + QStringLiteral("205");
            const QString name = QStringLiteral("职工%1").arg(i);
            const QString state = i % (kStaff / kAbnormal) == 0 && i / (kStaff / kAbnormal) < kAbnormal
                                      ? QStringLiteral("020") : QStringLiteral("010");
            const QString id = QStringLiteral("44030119700101%1").arg(i % 10000, 4, 10, QChar(u'0'));
            const QString empid = QString::number(i);
            tmp.exec({"10", account, account, name, id, kUnit, state, empid});
            priv.exec({"10", account, account, name, state});
            if (i < kSupplementary) {
                const QString supp = QStringLiteral("209") + account.left(9);
                tmp.exec({"20", supp, account, name, id, QStringLiteral("209887460931"), state, empid});
                priv.exec({"20", supp, account, name, state});
            }
        }
        SaveRatioSetting(true, QStringLiteral("7"));
        tx.commit();
        LoadCodeListsFrom(DM->aqTemp);

        form = std::make_unique<TFrm_JSTZ>();
        form->resize(1200, 800);
        form->show();
        // The abnormal rows differ from June's roster: the window offers a reset, declined.
        ui.expectMessage(QString(), zkw::ui::IDCANCEL);
        form->FormShow();
        QApplication::processEvents();
        if (DM->aqJSTZ.recordCount() != kStaff - kAbnormal || form->ComboBox_BL->currentText() != QLatin1String("7"))
            std::fprintf(stderr, "the list shows %d rows at ratio %s\n", DM->aqJSTZ.recordCount(),
                         qPrintable(form->ComboBox_BL->currentText()));
    }
    ~Fixture()
    {
        form.reset();
        for (const QString& failure : ui.failures())
            std::fprintf(stderr, "unexpected: %s\n", qPrintable(failure));
    }
};

// The basic list as the window opens it: the rows in the grid, the footers, painted. (Opening the window
// also recalculates every row through CombPLCL; that batch is measured below with the bulk edit.)
void openList(Fixture& f)
{
    OpenJstzFund(QStringLiteral("10"));
    f.form->getStatisticalLine();
    f.form->DBGridEh1->view()->viewport()->repaint();
}

void closeList(Fixture&) { DM->aqJSTZ.close(); }

// Every row selected, "批量修改" given one salary for all of them, then the ratio applied to every row.
void bulkEditAndRecalc(Fixture& f)
{
    DM->aqJSTZ.selectRows(0, DM->aqJSTZ.recordCount() - 1);
    f.ui.expectModal([](QDialog* d) {
        if (auto* g = qobject_cast<TfGZXG*>(d)) {
            g->Edit1->setText(QStringLiteral("6000"));
            g->btnSave->click();
        }
        return 0;
    });
    f.form->btnPLXG->click();
    f.form->CombPLCL();
}

// The same rows' keys read and each row's salary, ratio and deposit written by one prepared statement.
void bareUpdate(Fixture& f)
{
    zkw::db::Connection& conn = f.dm->Conn;
    sqlite3* db = conn.handle();
    zkw::db::Transaction tx(conn);
    sqlite3_stmt* keys = nullptr;
    sqlite3_prepare_v2(db, "select rowid from tb02_private_tmp where zhlx = '10' and hj_state = '010' order by hj_state",
                       -1, &keys, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "update tb02_private_tmp set gz = ?, jcbl = ?, jcjs = ? where rowid = ?", -1, &update, nullptr);
    while (sqlite3_step(keys) == SQLITE_ROW) {
        sqlite3_bind_double(update, 1, 6000);
        sqlite3_bind_int(update, 2, 7);
        sqlite3_bind_double(update, 3, 420);
        sqlite3_bind_int64(update, 4, sqlite3_column_int64(keys, 0));
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_finalize(keys);
    tx.commit();
}

void reopen(Fixture&) { OpenJstzFund(QStringLiteral("10")); }

const zkwbench::Measure<Fixture> kMeasures[] = {
    {"the basic work list opened with its footers / the same rows fetched bare", openList,
     [](Fixture& f) { zkwbench::bareFetch(f.dm->Conn.handle(), basicSql()); }, closeList},
    {"bulk edit of every row and CombPLCL / one prepared update per row in one transaction", bulkEditAndRecalc,
     bareUpdate, reopen},
};

// The median of `runs` timings of `work`, in ms.
template <typename Work>
double medianMs(int runs, Work work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void describe()
{
    Fixture& f = zkwbench::fixture<Fixture>();
    std::printf("staff: %d, supplementary accounts: %d, abnormal: %d; basic rows shown: %d\n", kStaff, kSupplementary,
                kAbnormal, DM->aqJSTZ.recordCount());
    OpenJstzFund(QStringLiteral("10"));
    const double line = medianMs(9, [&] { f.form->getStatisticalLine(); });
    std::printf("getStatisticalLine: %.1f ms, median of 9 runs (budget 50 ms): ratio %.2f\n", line, line / 50);
    JstzUploadInput in;
    in.ratioText = QStringLiteral("7");
    QString error;
    const double upload = medianMs(9, [&] {
        QString path;
        error = WriteJstzUploadFile(in, &path);
        QFile::remove(path);
    });
    if (!error.isEmpty())
        std::fprintf(stderr, "upload file: %s\n", qPrintable(error));
    std::printf("the basic upload file written: %.1f ms, median of 9 runs (budget 200 ms): ratio %.2f\n", upload,
                upload / 200);
}

} // namespace

int main(int argc, char** argv)
{
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, describe);
    // After every measure: the peak of the whole run.
    const double rss = peakRssMb();
    std::printf("peak RSS of the run: %.1f MB (budget 200 MB): ratio %.2f\n", rss, rss / 200);
    DM = nullptr;
    return status;
}
