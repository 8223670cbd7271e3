// The staff account query over 100,000 basic and 20,000 supplementary accounts in 200 departments five
// deep: the window opened with its footers, sorted by name then monthly deposit, queried by name,
// department and ID, and exported to .xlsx, each against the bare work of the same run; and the peak RSS.

#include "BenchDatabase.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "GridExport.h"
#include "IdCard.h"
#include "PairedRatio.h"
#include "Records.h"
#include "StaffQueries.h"
#include "StaffQueryForms.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kBasic = 100000;
// Given to the first 20,000 people inside the loop over the basic accounts, so it cannot usefully
// exceed kBasic. Together they make 120,000 rows in tb02_private.
constexpr int kSupplementary = 20000;
constexpr int kDepartments = 200;

// Department i (1..200) sits below department (i - 1) / 5 + ... : five levels of 1, 5, 25, 125 and the rest.
QString deptId(int i) { return QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')); }

// The form is declared after dm and dir, so it is destroyed before the data module and the folder
// holding the database.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfZGXX> form;
    // As a substring this matches eleven names, 职工1234 and 职工12340 to 职工12349. The ID, shared by
    // the hundred people with serial 234, leaves only person 1234, whose department 035 lies below
    // 002.
    QString queryName = QStringLiteral("职工1234");
    QString queryId;

    Fixture()
    {
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.CompanyName = QStringLiteral("示例科技");
        dm = zkwbench::openTemplateDatabase(dir);
        zkw::db::Connection& conn = dm->Conn;
        // Some 420,000 inserts go in as one transaction; otherwise SQLite would commit each one
        // separately.
        zkw::db::Transaction tx(conn);
        zkw::db::Prepared dept(conn, QStringLiteral("insert into department (masterid, deptid, deptname) values (?, ?, ?)"));
        // The parent of i is (i - 2) / 5 + 1, so 2 to 6 sit below 1, 7 to 11 below 2 and 32 to 36
        // below 7. The levels hold 1, 5, 25, 125 and 44 departments. The subtree of 002 is 002
        // itself, 007-011, 032-056 and 157-200, 75 in all.
        for (int i = 1; i <= kDepartments; ++i)
            dept.exec({i == 1 ? QStringLiteral("000") : deptId((i - 2) / 5 + 1), deptId(i), QStringLiteral("部门%1").arg(i)});
        zkw::db::Prepared basic(conn, QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, "
                                                     "birth_month, sex, salary) values (?, ?, ?, '197001', '1', 5000)"));
        zkw::db::Prepared priv(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, "
                                                    "month_pay, surplus_liv, surplus_def, total_late_pay, total_draw, "
                                                    "last_pay_month, open_date) values (?, ?, ?, ?, ?, ?, 1200.5, 30000, 0, 0, "
                                                    "'202406', '20100101')"));
        zkw::db::Prepared emp(conn, QStringLiteral("insert into employee (empid, pri_account) values (?, ?)"));
        zkw::db::Prepared link(conn, QStringLiteral("insert into deptemp (deptid, empid) values (?, ?)"));
        for (int i = 0; i < kBasic; ++i) {
            const QString account = QString::number(100000000 + i) + QStringLiteral("205");
            const QString name = QStringLiteral("职工%1").arg(i);
            const QString id = AddIdCheckDigit(QStringLiteral("44030119700101%1").arg(i % 1000, 3, 10, QChar(u'0')));
            // Kept while the data is made, so that the ID searched for is exactly the one stored,
            // check digit included.
            if (i == 1234)
                queryId = id;
            basic.exec({account, id, name});
            // One person in twenty has state 9906. Neither state used here is among those
            // openingSql leaves out, so that condition drops none of these accounts.
            const char* state = i % 20 == 0 ? "9906" : "010";
            priv.exec({QStringLiteral("10"), account, account, name, QString::fromLatin1(state), 300 + i % 700});
            const QString empid = QStringLiteral("E%1").arg(i);
            emp.exec({empid, account});
            // People are dealt round the departments, 500 to each. Person 1234 goes to 1234 % 200
            // + 1 = 35.
            link.exec({deptId(i % kDepartments + 1), empid});
            // The second account has the same name and points back to the basic one through
            // pri_account1. It gets no employee or deptemp row of its own.
            if (i < kSupplementary) {
                const QString supp = SuppAccountOfBench(account);
                priv.exec({QStringLiteral("20"), supp, account, name, QStringLiteral("010"), 100 + i % 50});
            }
        }
        tx.commit();
    }
    // Puts 209 before the first nine digits: 100001234205 gives 209100001234. The basic accounts
    // end in 205 and start with 1, so the two kinds cannot collide.
    static QString SuppAccountOfBench(const QString& basic) { return QStringLiteral("209") + basic.left(9); }
};

void openForm(Fixture& f)
{
    // A new window each time, since building it is part of what is measured. closeForm takes the
    // old one away between runs.
    f.form = std::make_unique<TfZGXX>();
    f.form->resize(1200, 700);
    f.form->show();
    QApplication::processEvents();
    // Painting at once keeps the drawing of the grid inside the measured time.
    f.form->DBGridEh1->view()->viewport()->repaint();
}

void closeForm(Fixture& f)
{
    f.form.reset();
    // Closing the dataset as well makes the next opening run the statement again. The form goes
    // first, so no grid is left showing the dataset when it closes.
    DM->aqZGZH.close();
}

// closeForm leaves no window after the first measure, so the later ones come through here and open
// one if needed. It also lets any of them run alone.
Fixture& opened(Fixture& f)
{
    if (!f.form)
        openForm(f);
    return f;
}

// StaffAccountsSql must end inside a where clause, because this and queryBare append their
// conditions with "and".
QString openingSql() { return StaffAccountsSql() + QStringLiteral(" and hj_state not in ('03x', '04x', '053', '9907')"); }

void sortByNameThenDeposit(Fixture& f)
{
    auto* g = opened(f).form->DBGridEh1;
    // The positions 4 and 9 have to be the name and monthly deposit columns, as the baseline
    // orders by name, month_pay. Ctrl adds the second key to the first. Names differ between
    // people, so the deposit only decides between one person's two accounts: person 5 has 105
    // before 305.
    g->clickTitle(4);
    g->clickTitle(9, Qt::ControlModifier);
    g->view()->viewport()->repaint();
}

void query(Fixture& f)
{
    TfZGXX& form = *opened(f).form;
    form.edName->setText(f.queryName);
    form.edId->setText(f.queryId);
    form.cbDept->setCurrentIndex(2); // department 002, with its subtree
    form.btnQuery->click();
    form.DBGridEh1->view()->viewport()->repaint();
}

QString queryBare(const Fixture& f)
{
    // The same conditions typed in: the subtree of 002 (003-007, 008-032, ...) read from the table.
    QList<DeptLink> links = LinksOf(ReadQueryDepartments());
    QStringList quoted;
    for (const QString& d : GetAllDep(QStringLiteral("002"), links))
        quoted << u'\'' + d + u'\'';
    // bareFetch takes only text, so the values are pasted in. The fixture's own name and ID hold
    // no quote, percent sign or underscore, and other test values would have to keep to that.
    return StaffAccountsSql() + QStringLiteral(" and name like '%") + f.queryName +
           QStringLiteral("%' escape '\\' and upper(id_card_num) in (upper('") + f.queryId + QStringLiteral("'), upper('") +
           OtherIdForm(f.queryId) + QStringLiteral("')) and deptid in (") + quoted.join(u',') + u')';
}

void exportXlsx(Fixture& f)
{
    opened(f);
    ExportGridToXls(*f.form->DBGridEh1, f.dir.filePath(QStringLiteral("zgxx.xlsx")));
}

// libxlsxwriter alone over the same rows, in the constant-memory mode the export writes in: each value read
// from the dataset and written as a string.
void writeBare(Fixture& f)
{
    opened(f);
    const zkw::db::Query& q = DM->aqZGZH;
    // Held in a variable because libxlsxwriter is given a bare pointer to the name, which must
    // outlive the call.
    const QByteArray file = f.dir.filePath(QStringLiteral("bare.xlsx")).toUtf8();
    lxw_workbook_options options{};
    // In this mode a row is written out once a later one begins, so cells must come row by row.
    // That is why the header goes first and the row loop is the outer one.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    const auto& columns = f.form->DBGridEh1->columns();
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].title.toUtf8().constData(), nullptr);
    for (int r = 0; r < q.recordCount(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                   q.value(r, columns[c].field).toString().toUtf8().constData(), nullptr);
    // Writes the file and frees the workbook with its sheet; neither pointer may be used
    // afterwards.
    workbook_close(book);
}

// The resets bring back the state the next run expects: no window, no sort marks, or the full
// list. Without reopening the accounts after a query, the next query would start from its few rows
// and the export would write only those.
const zkwbench::Measure<Fixture> kMeasures[] = {
    {"the staff accounts opened with footers / the opening statement fetched bare", openForm,
     [](Fixture& f) { zkwbench::bareFetch(f.dm->Conn.handle(), openingSql()); }, closeForm},
    {"sorted by name, then monthly deposit / the statement fetched bare in that order", sortByNameThenDeposit,
     [](Fixture& f) { zkwbench::bareFetch(f.dm->Conn.handle(), openingSql() + QStringLiteral(" order by name, month_pay")); },
     [](Fixture& f) { opened(f).form->DBGridEh1->setSortMarks({}); }},
    {"queried by name, department and ID / the same conditions fetched bare", query,
     [](Fixture& f) { zkwbench::bareFetch(f.dm->Conn.handle(), queryBare(f)); },
     [](Fixture& f) { OpenStaffAccounts(opened(f).dm->aqZGZH); }},
    {"exported to .xlsx / libxlsxwriter alone on the same rows", exportXlsx, writeBare,
     [](Fixture& f) { OpenStaffAccounts(opened(f).dm->aqZGZH); }},
};

} // namespace

int main(int argc, char** argv)
{
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, [] {
        std::printf("accounts: %d basic, %d supplementary; departments: %d, five deep\n", kBasic, kSupplementary,
                    kDepartments);
    });
    // Read after all measures, so the peak covers the whole process: making the data and the bare
    // sides as well as the window. Linux gives ru_maxrss in kilobytes, so 153,600 is 150 MB and a
    // ratio of 0.75.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double mb = double(usage.ru_maxrss) / 1024.0;
    std::printf("peak RSS: %.0f MB against the budget's 200 MB: ratio %.2f\n", mb, mb / 200.0);
    DM = nullptr;
    return status;
}
