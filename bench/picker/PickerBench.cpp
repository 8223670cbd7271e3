// The staff picker over 100,000 staff in a database of the template schema: the first "提取" search shown
// in the grid, against the bare sqlite3_step fetch of its rows; "全选" and "存入列表" of 1,000 people, against
// reading those rows' eight fields; a 1,000-row transfer-out import, against reading its workbook.

#include "Amounts.h"
#include "IdCard.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "BenchDatabase.h"
#include "DataModule.h"
#include "PairedRatio.h"
#include "PickerImport.h"
#include "Records.h"
#include "ScriptedInteraction.h"
#include "StaffPicker.h"
#include "TfTJCX.h"
#include "Workbook.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Departments are dealt out by i % kDepts, so kStaff / kDepts people fall in each: 100,000 / 100 =
// 1,000. That has to stay equal to kRows, because selectAndStore stores one whole department and
// main reports kRows as the rows per store.
constexpr int kStaff = 100000;
constexpr int kRows = 1000;
constexpr int kDepts = 100; // 1,000 staff each

// Twelve digits for every i used here: person 1234 has 100001234205. The database rows and the
// import workbook both take their accounts from this function, which is what makes them match.
QString accountOf(int i) { return QString::number(100000000 + i) + QStringLiteral("205"); }
// Person 45 gets family[5], given[2] and given[6], which is 陈娜强. The three indexes together repeat
// every 2,800 people, so names are not unique and only the account tells people apart.
QString nameOf(int i)
{
    static const char16_t family[] = u"张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗";
    static const char16_t given[] = u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂";
    return QString(QChar(family[i % 20])) + QChar(given[(i / 20) % 20]) + QChar(given[(i / 7) % 20]);
}
// The serial is i % 1000, so a hundred people share each number; person 1234 has serial 234. The
// birth date in the digits agrees with the birth_month 197001 that generateStaff stores.
QString idOf(int i) { return AddIdCheckDigit(QStringLiteral("44030119700101%1").arg(i % 1000, 3, 10, QChar(u'0'))); }
QString deptOf(int i) { return QStringLiteral("%1").arg(1 + i % kDepts, 3, 10, QChar(u'0')); }

// Members are destroyed in reverse order: the two forms go before the data module, and the
// temporary folder with the database file goes last. Keep dir and dm declared above the forms.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfTJCX> withdrawal;
    std::unique_ptr<TfTJCX> transfer;
    QString workbook;

    Fixture()
    {
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.CompanyName = QStringLiteral("示例单位");
        dm = zkwbench::openTemplateDatabase(dir);
        zkw::db::Connection& conn = dm->Conn;
        generateStaff(conn);
        LoadCodeListsFrom(dm->aqTemp);
        writeImportWorkbook();
        // Both forms share the one global DBFormInfo, so the caption is set before each is made,
        // and it changes only after the first form's FormShow has returned. From then on it keeps
        // the transfer-out values, also while firstSearch runs on the withdrawal form.
        DBFormInfo.FormCaption = picker::kWithdraw;
        withdrawal = std::make_unique<TfTJCX>();
        withdrawal->resize(1000, 700);
        withdrawal->show();
        withdrawal->FormShow();
        DBFormInfo.FormCaption = picker::kTransferOut;
        DBFormInfo.Multi = DBFormInfo.isZL = true;
        transfer = std::make_unique<TfTJCX>();
        transfer->resize(1000, 700);
        QApplication::processEvents();
    }

    static void generateStaff(zkw::db::Connection& conn)
    {
        // One transaction around some 400,000 inserts; outside it SQLite would commit each insert
        // by itself.
        zkw::db::Transaction tx(conn);
        conn.exec(QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag) values "
                                 "('10', '887460931205', '202405', '12', '0')"));
        for (int d = 1; d <= kDepts; ++d)
            conn.exec(QStringLiteral("insert into department (masterid, deptid, deptname, dmemo) values ('000', ?, ?, '')"),
                      {QStringLiteral("%1").arg(d, 3, 10, QChar(u'0')), QStringLiteral("部门%1").arg(d)});
        zkw::db::Prepared basic(conn, QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, salary, "
                                                     "sex, birth_month) values (?, ?, ?, 6000, '1', '197001')"));
        zkw::db::Prepared priv(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, "
                                                    "month_pay, surplus_def, surplus_liv, last_pay_month, open_date) "
                                                    "values ('10', ?, ?, ?, '010', 1440, 32000.5, 2880, '202405', '20150301')"));
        zkw::db::Prepared emp(conn, QStringLiteral("insert into employee (empid, pri_account, alias) values (?, ?, '')"));
        zkw::db::Prepared link(conn, QStringLiteral("insert into deptemp (deptid, empid, orderid) values (?, ?, ?)"));
        // Each person is one row in four tables, tied by account and then by empid. Person 1234
        // has account 100001234205, empid E001234, department 035 and orderid 1235.
        for (int i = 0; i < kStaff; ++i) {
            const QString account = accountOf(i);
            const QString empid = QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0'));
            basic.exec({account, idOf(i), nameOf(i)});
            priv.exec({account, account, nameOf(i)});
            emp.exec({empid, account});
            link.exec({deptOf(i), empid, i + 1});
        }
        tx.commit();
    }

    void writeImportWorkbook()
    {
        zkw::workbook::Sheet sheet;
        const char* const headers[] = {"账户类型", "公积金账号", "姓名", "身份证号"};
        for (int c = 0; c < 4; ++c)
            sheet.setText(0, c, QString::fromUtf8(headers[c]));
        for (int r = 1; r <= kRows; ++r) {
            // The step of 97 spreads the rows over the staff: row 1 is person 97, row 1000 is
            // person 97,000. The product stays below kStaff, so no person comes twice; with more
            // rows it would wrap.
            const int i = r * 97 % kStaff;
            sheet.setText(r, 0, kBasicName);
            sheet.setText(r, 1, accountOf(i));
            sheet.setText(r, 2, nameOf(i));
            sheet.setText(r, 3, idOf(i));
        }
        workbook = dir.filePath(QStringLiteral("zc.xlsx"));
        zkw::workbook::writeWorkbook(sheet, workbook);
    }
};

using Measure = zkwbench::Measure<Fixture>;
using zkwbench::bareFetch;

QString staffSql(const UnsealFilter& filter, zkw::db::Params& params)
{
    // The 053 gets a placeholder of its own, after those of the department filter. readEightFields
    // relies on that order.
    return PickerSql(filter, {}, {}, {QStringLiteral("053")}, params);
}

// Department 001 holds persons 0, 100, 200 and so on to 99,900.
UnsealFilter oneDept()
{
    UnsealFilter f;
    f.deptid = QStringLiteral("001");
    return f;
}

void firstSearch(Fixture& f)
{
    f.withdrawal->GetData({});
    QApplication::processEvents();
    // repaint draws at once, whereas update would only queue the drawing and leave it outside the
    // measured time.
    f.withdrawal->DBGridEh1->view()->viewport()->repaint();
}

void selectAndStore(Fixture& f)
{
    zkw::ui::ScriptedInteraction ui;
    // The scripted answers stand in for the dialogs. ui lives on this stack frame, so the previous
    // interaction must be put back before returning.
    zkw::ui::Interaction* before = zkw::ui::setInteraction(&ui);
    // Select all comes first, since the store takes the selection. It covers whatever the form
    // last searched, which is why resetList searches department 001 alone.
    f.transfer->BitBtn8Click();
    f.transfer->BitBtn4Click();
    zkw::ui::setInteraction(before);
}

void resetList(Fixture& f)
{
    // Without this the next store would start with the people of the last one already in the list.
    f.transfer->emptylist();
    f.transfer->GetData(oneDept());
}

// The eight fields the list takes of each of the 1,000 rows.
void readEightFields(Fixture& f)
{
    zkw::db::Params params;
    QString sql = staffSql(oneDept(), params);
    // The text must equal PickerSql's select list to the letter. If that list changes, replace
    // finds nothing and the baseline reads all seventeen columns without any error.
    sql.replace(QStringLiteral("select zhlx, pri_account, deptid, empid, name, alias, id_card_num, hj_state, salary, month_pay, "
                               "birth_month_cn, sex, last_pay_month, last_pay_month_cn, surplus_def, surplus_liv, "
                               "birth_month_cn as birth_month"),
                QStringLiteral("select zhlx, pri_account, name, id_card_num, birth_month_cn, sex, month_pay, last_pay_month"));
    // bareFetch is given only the statement, so the values go in as literals. Each step fills the
    // first placeholder left, so the departments must come before the 053.
    for (const QString& d : GetAllDep(QStringLiteral("001"), {}))
        sql.replace(sql.indexOf(u'?'), 1, u'\'' + d + u'\'');
    sql.replace(sql.indexOf(u'?'), 1, QStringLiteral("'053'"));
    bareFetch(f.dm->Conn.handle(), sql);
}

void runImport(Fixture& f)
{
    zkw::ui::ScriptedInteraction ui;
    zkw::ui::Interaction* before = zkw::ui::setInteraction(&ui);
    // A new list for each run, so no run meets people taken by an earlier one.
    PickerRows list;
    PickerImportRun run;
    run.kind = PickerImportKind::TransferOut;
    run.business = picker::kTransferOut;
    run.staff = &f.dm->aqZGZH;
    run.list = &list;
    ImportIntoPicker(run, f.workbook);
    zkw::ui::setInteraction(before);
    // Every workbook row names a person in the database, so a lower count means that the timing
    // covers less work than its label says. It is reported, but the run goes on.
    if (list.size() != kRows)
        std::fprintf(stderr, "import took %d rows\n", int(list.size()));
}

// The empty filter widens the search to all staff again after resetList narrowed it to one
// department. The workbook's people are spread over the departments: row 1 is person 97, in 098.
void resetImport(Fixture& f) { f.transfer->GetData({}); }

void readBook(Fixture& f) { benchmark::DoNotOptimize(zkw::workbook::readWorkbook(f.workbook)); }

const Measure kMeasures[] = {
    {"the first \"提取\" search shown / the bare fetch of its rows", firstSearch,
     [](Fixture& f) {
         zkw::db::Params params;
         // PickerSql is called directly because staffSql would add the 053 placeholder, and
         // bareFetch has no values to fill it with.
         bareFetch(f.dm->Conn.handle(), PickerSql({}, {}, {}, {}, params));
     }},
    {"\"全选\" + \"存入列表\" of 1,000 / reading those rows' eight fields", selectAndStore, readEightFields, resetList},
    {"a 1,000-row transfer-out import / reading its workbook", runImport, readBook, resetImport},
};

} // namespace

int main(int argc, char** argv)
{
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, [] {
        std::printf("staff: %d; list rows per store: %d\n", kStaff, kRows);
    });
    // The global is cleared once the run is over, so nothing that runs after main can reach a data
    // module through it.
    DM = nullptr;
    return status;
}
