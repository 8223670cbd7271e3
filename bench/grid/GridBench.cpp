// The staff information grid over 100,000 staff in a database of the template schema: opening v_zhxx_new
// in the data grid with its footers until the first page is painted, against the bare fetch of the same
// statement with sqlite3_step into a vector; sorting by name; scrolling to the end; the process's peak
// memory after opening.

#include "DataGrid.h"
#include "Schema.h"
#include "Upgrades.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace zkw::widgets;

namespace {

// Builds one temporary database of generated staff with a grid attached to it, and times several
// uses of that pair against a plain SQLite read of the same statement. The benchmarks, the memory
// figures and the paired ratio share one Fixture, so whatever one step leaves open or sorted is
// what the next one finds. main takes the memory figures first, then runs the registered
// benchmarks through Collect, which keeps their times by name, and prints the ratios from those
// times. The fixture owns a widget, so it has to be created after the QApplication and destroyed
// before it.
constexpr int kStaff = 100000;
// The generated accounts carry only the states 010 and 9906, neither of which is listed here, so
// this condition drops none of them.
const QString kSql = QStringLiteral("select * from v_zhxx_new where hj_state not in ('030', '040', '053', '9907')");

// Members are destroyed in reverse order: the grid goes before the query it is attached to, the
// query before its connection, and the folder last, once the database file in it is closed. Keep
// this order when adding members.
struct Fixture {
    QTemporaryDir dir;
    zkw::db::Connection conn;
    // Takes the address of conn, so conn must be declared above it. The connection is still closed
    // at this point; the constructor body opens it.
    zkw::db::Query aqZGZH{&conn, QStringLiteral("aqZGZH")};
    std::unique_ptr<DataGrid> grid;

    // The query is attached but not opened here, so that main can measure the memory of the first
    // open. Showing the grid and handling its events now keeps the window's first appearance out
    // of the later timings.
    Fixture()
    {
        conn.open(dir.filePath(QStringLiteral("Zkw.mdb")));
        CreateTemplateTables(conn);
        zkw::db::Query aqDo(&conn, QStringLiteral("aqDo"));
        RunUpgradeSteps(aqDo);
        generateStaff();
        grid = std::make_unique<DataGrid>();
        grid->resize(1000, 600);
        grid->setColumns(staffColumns());
        grid->setSortable(true);
        grid->setFrozenColumns(5);
        grid->setQuery(&aqZGZH);
        grid->show();
        QApplication::processEvents();
    }

    // Staff with their basic records, staff numbers and departments; one in twenty in another state.
    void generateStaff()
    {
        // Names are picked by indexes modulo 20, which stay inside both lists. For i = 123 the
        // indexes are 3, 6 and 17, giving 赵强秀.
        static const char16_t family[] = u"张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗";
        static const char16_t given[] = u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂";
        // One transaction covers about 370,000 inserts: 100,000 accounts and three more rows for
        // each of the 90,000 persons. Without it each insert would be committed by itself and the
        // setup would take far longer.
        zkw::db::Transaction tx(conn);
        for (int i = 0; i < kStaff; ++i) {
            // Qt would read "%1205" as the placeholder %12: the number and its suffix are joined instead.
            const QString account = QString::number(100000000 + i) + QStringLiteral("205");
            const QString name = QString(QChar(family[i % 20])) + QChar(given[(i / 20) % 20]) + QChar(given[(i / 7) % 20]);
            // Every tenth account is the supplementary account of the person before.
            const bool supp = i % 10 == 9;
            // For i = 9 the row gets its own account 209100000009 and points to the basic account
            // 100000008205 of i = 8. A basic account points to itself. Both forms are 12 digits
            // long.
            const QString basic = supp ? QString::number(100000000 + i - 1) + QStringLiteral("205") : account;
            const QString own = supp ? QStringLiteral("209%1").arg(100000000 + i) : account;
            // The amounts are spread by different moduli so that columns do not repeat together;
            // month_pay runs from 300 to 2798.75. State 9906 falls on i % 20 == 19, which is also
            // a supplementary row, so basic accounts are all 010. Days stop at 28 so that every
            // month has them: i = 13 gives 20150214.
            conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, unit_code, month_pay,"
                                     " surplus_liv, surplus_def, last_pay_month, total_late_pay, total_draw, state, hj_state,"
                                     " open_date) values (?, ?, ?, ?, '887460931205', ?, ?, ?, '202406', ?, ?, '0', ?, ?)"),
                      {supp ? "20" : "10", own, basic, name, 300 + (i % 2000) * 1.25, (i % 5000) * 3.5,
                       (i % 9000) * 11.75, i % 3 ? 0.0 : 120.5, i % 4 ? 0.0 : 1000.0, i % 20 == 19 ? "9906" : "010",
                       QStringLiteral("2015%1%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'))});
            // The remaining rows describe a person, not an account, and the person already got
            // them with the basic account one step earlier.
            if (supp)
                continue;
            // The card number is 8 fixed digits, a two-digit year and an 8-digit number, 18 in
            // all: i = 0 gives 440301197010000000. The birth month takes the same year, here
            // 197001.
            conn.exec(QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, birth_month, name, sex, salary,"
                                     " permanent_residence) values (?, ?, ?, ?, ?, ?, '01')"),
                      {account, QStringLiteral("44030119%1%2").arg(70 + i % 30).arg(10000000 + i), QStringLiteral("19%1%2").arg(70 + i % 30).arg(1 + i % 12, 2, 10, QChar(u'0')),
                       name, QString::number(i % 2), 2590 + (i % 3000) * 7.5});
            conn.exec(QStringLiteral("insert into employee (empid, pri_account, alias) values (?, ?, '')"),
                      {QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0')), account});
            // Departments run from 01 to 40, the same codes that staffColumns gives titles to. The
            // empid must be formatted exactly as in the employee row above, since it is what links
            // the two.
            conn.exec(QStringLiteral("insert into deptemp (deptid, empid, orderid) values (?, ?, ?)"),
                      {QStringLiteral("%1").arg(1 + i % 40, 2, 10, QChar(u'0')), QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0')), i});
        }
        tx.commit();
    }

    // Other code refers to these columns by position: 2 is deptid, whose codes are filled in
    // below, 4 is name in BM_SortByName, and 9 is month_pay in gridOpen. Inserting or moving a
    // column means changing those numbers too.
    static QList<ColumnDef> staffColumns()
    {
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        QList<ColumnDef> c = {
            {.field = "zhlx", .title = "账户类型", .display = CellDisplay::Codes, .codes = {{"10", "基本"}, {"20", "补充"}},
             .footer = {FooterKind::Text, "总记录数:"}},
            {.field = "pri_account", .title = "个人账户", .width = 110, .footer = {FooterKind::Count, {}}},
            {.field = "deptid", .title = "所属部门", .display = CellDisplay::Codes},
            {.field = "empid", .title = "工号"},
            {.field = "name", .title = "姓名"},
            {.field = "alias", .title = "修正名"},
            {.field = "id_card_num", .title = "证件号码", .width = 150},
            {.field = "hj_state", .title = "账户状态", .display = CellDisplay::Codes, .codes = {{"010", "正常"}, {"9906", "封存"}}},
            {.field = "salary", .title = "工资", .alignment = right, .display = CellDisplay::Money},
            {.field = "month_pay", .title = "月缴存额", .alignment = right, .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}},
            {.field = "birth_month_cn", .title = "出生年月"},
            {.field = "sex", .title = "性别", .display = CellDisplay::Codes, .codes = {{"0", "女"}, {"1", "男"}}},
            {.field = "surplus_def", .title = "历年余额", .alignment = right, .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}},
            {.field = "surplus_liv", .title = "当年余额", .alignment = right, .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}},
            {.field = "ljje", .title = "累计余额", .alignment = right, .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}},
            {.field = "last_pay_month_cn", .title = "最后缴存年月"},
            {.field = "total_late_pay", .title = "累计补缴", .alignment = right, .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}},
            {.field = "total_draw", .title = "累计支取", .alignment = right, .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}},
            {.field = "open_date_cn", .title = "账户设立日期"},
            {.field = "permanent_residence", .title = "户籍", .display = CellDisplay::Codes},
        };
        // Both %1 marks are replaced by the one arg call, so 7 becomes the code 07 with the text
        // (07)部门07.
        for (int d = 1; d <= 40; ++d)
            c[2].codes.insert(QStringLiteral("%1").arg(d, 2, 10, QChar(u'0')), QStringLiteral("(%1)部门%1").arg(d, 2, 10, QChar(u'0')));
        return c;
    }
};

// The holder is reachable apart from fixture() so that main can empty it. A plain static Fixture
// would live until after main returns, when the QApplication is already gone.
std::unique_ptr<Fixture>& fixtureHolder()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

// Built on the first call, which main makes before any benchmark, so the cost of generating the
// staff is in no timing.
Fixture& fixture()
{
    if (!fixtureHolder())
        fixtureHolder() = std::make_unique<Fixture>();
    return *fixtureHolder();
}

// The baseline: the same statement stepped into a vector, each cell's bytes copied once with memcpy (texts
// as they come, numbers as 8 bytes) and the cell's start kept in a second vector; nothing else. Both are
// sized beforehand from an untimed run, so that no time goes into growing them.
struct Fetched {
    // The size of bytes is the room available, while used is how much of it holds data. Starts are
    // 32-bit offsets into bytes, so the data must stay below 4 GiB.
    std::vector<char> bytes;
    size_t used = 0;
    std::vector<quint32> starts;
};

// Appends to out, so a timed call needs a fresh Fetched with used at 0. Given an empty one it
// grows the buffer as it goes, which is how the sizing run learns the final sizes.
void bareFetch(sqlite3* db, const QByteArray& sql, Fetched& out)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    const int cols = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int i = 0; i < cols; ++i) {
            out.starts.push_back(quint32(out.used));
            const void* data = nullptr;
            size_t size = 0;
            sqlite3_int64 n = 0;
            double d = 0;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                n = sqlite3_column_int64(stmt, i);
                data = &n;
                size = 8;
                break;
            case SQLITE_FLOAT:
                d = sqlite3_column_double(stmt, i);
                data = &d;
                size = 8;
                break;
            case SQLITE_NULL:
                // A null adds no bytes, so its start equals that of the cell after it.
                break;
            default:
                // The text is asked for before its length, because the length has to be that of
                // the UTF-8 form. The pointer holds only until the next step of the statement,
                // hence the copy.
                data = sqlite3_column_text(stmt, i);
                size = size_t(sqlite3_column_bytes(stmt, i));
            }
            if (out.used + size > out.bytes.size())
                out.bytes.resize(std::max(out.bytes.size() * 2, out.used + size)); // the untimed run only
            // For a null cell data is still a null pointer, which must not reach memcpy even with
            // a length of 0.
            if (size)
                std::memcpy(out.bytes.data() + out.used, data, size);
            out.used += size;
        }
    }
    sqlite3_finalize(stmt);
}

// resize also writes the bytes once, so their memory is already in use before the clock starts.
// With the same rows as in the sizing run, bareFetch then finds enough room and does not grow
// either vector.
Fetched sizedLike(const Fetched& sizing)
{
    Fetched rows;
    rows.bytes.resize(sizing.used);
    rows.starts.reserve(sizing.starts.size());
    return rows;
}

void BM_BareFetch(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray sql = kSql.toUtf8();
    Fetched sizing;
    bareFetch(f.conn.handle(), sql, sizing);
    for (auto _ : state) {
        state.PauseTiming();
        Fetched rows = sizedLike(sizing);
        state.ResumeTiming();
        bareFetch(f.conn.handle(), sql, rows);
        benchmark::DoNotOptimize(rows.bytes.data());
    }
}

// Open with the grid attached: rows and footers in one pass, then the first page painted.
void gridOpen(Fixture& f)
{
    // The attached grid follows the query, so this call includes its work. repaint draws at once,
    // where update would only queue a paint that might fall outside the timing.
    f.aqZGZH.open(kSql);
    QApplication::processEvents();
    f.grid->view()->viewport()->repaint();
    benchmark::DoNotOptimize(f.grid->footerText(0, 9));
}

void BM_GridOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        gridOpen(f);
        state.counters["rows"] = f.aqZGZH.recordCount();
    }
}

// The dataset alone, without a grid: what the packed rows cost over the bare fetch.
void BM_DatasetOpen(benchmark::State& state)
{
    Fixture& f = fixture();
    // A query of its own on the shared connection: aqZGZH has the grid attached and would bring
    // the grid's work along.
    zkw::db::Query q(&f.conn);
    for (auto _ : state)
        q.open(kSql);
}

void BM_SortByName(benchmark::State& state)
{
    Fixture& f = fixture();
    // Opened before the timed loop, and only when no earlier step has left the query open.
    if (!f.aqZGZH.active())
        f.aqZGZH.open(kSql);
    // The direction flips on every pass, so each one asks for an order different from the one in
    // place.
    bool ascending = true;
    for (auto _ : state) {
        f.grid->setSortMarks({{4, ascending}});
        f.grid->view()->viewport()->repaint();
        ascending = !ascending;
    }
    // The paired ratio in main opens the same grid again later, and a sort left on would be added
    // to its time.
    f.grid->setSortMarks({});
}

void BM_ScrollToEnd(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.aqZGZH.active())
        f.aqZGZH.open(kSql);
    QTableView* view = f.grid->view();
    for (auto _ : state) {
        view->scrollToBottom();
        view->viewport()->repaint();
        // The way back to the top is not timed, but it must be done and painted so that the next
        // pass again starts from the first rows.
        state.PauseTiming();
        view->scrollToTop();
        view->viewport()->repaint();
        state.ResumeTiming();
    }
}

// Benchmarks run in the order registered here. They share the unit, so their times can be divided
// by each other directly.
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DatasetOpen)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMillisecond);

// Keeps the real time of every run so that the goals can be set against their baselines.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            // A setting such as MinTime is appended to the name after a slash, so the name is cut
            // there to match the keys main looks up. Without a slash find returns npos and substr
            // keeps the whole name.
            times[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

// The key includes its colon. The kernel gives the figure in kB, so a line with 204800 kB yields
// 200. The result is 0 when the file cannot be opened or has no such line.
double memoryMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The goal's ratio from pairs run back to back (bare fetch, then the grid), so that other work on the machine
// weighs on both alike; the median of the pairs.
double pairedOpenRatio(Fixture& f, int pairs)
{
    const QByteArray sql = kSql.toUtf8();
    Fetched sizing;
    bareFetch(f.conn.handle(), sql, sizing);
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
        QElapsedTimer t;
        Fetched rows = sizedLike(sizing);
        t.start();
        bareFetch(f.conn.handle(), sql, rows);
        const double bare = double(t.nsecsElapsed());
        t.restart();
        gridOpen(f);
        ratios.push_back(double(t.nsecsElapsed()) / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    // With 9 pairs this is index 4, the middle one; with an even number it is the upper of the two
    // middle ones.
    return ratios[ratios.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which chooses its platform when constructed. A value
    // already set is kept, so the bench can also be run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // Memory first, before the baseline's vectors raise the high-water mark.
    Fixture& f = fixture();
    // Read with the staff generated and the empty grid shown, so the later difference covers the
    // opened rows and the first painting only.
    const double before = memoryMb("VmRSS:");
    f.aqZGZH.open(kSql);
    QApplication::processEvents();
    // Renders the whole grid into a pixmap, which forces its layout and painting even though
    // nothing is on a screen.
    f.grid->grab();
    // The highest figure since the process started, so generating the staff counts towards it as
    // well.
    const double peak = memoryMb("VmHWM:");
    std::printf("staff rows shown: %d; memory of the open grid: %.0f MB; peak memory of the process: %.0f MB\n",
                f.aqZGZH.recordCount(), memoryMb("VmRSS:") - before, peak);
    std::printf("peak memory ratio to the 200 MB goal: %.2f (goal <= 1.00)\n", peak / 200.0);

    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.times;
    // A benchmark filter on the command line can leave names out, and at() throws for a missing
    // one, so each ratio is printed only when both of its times exist.
    if (t.count("BM_BareFetch") && t.count("BM_GridOpen"))
        std::printf("open in the grid until painted / bare fetch, separate runs: ratio %.2f\n",
                    t.at("BM_GridOpen") / t.at("BM_BareFetch"));
    if (t.count("BM_BareFetch") && t.count("BM_DatasetOpen"))
        std::printf("dataset alone / bare fetch: ratio %.2f\n", t.at("BM_DatasetOpen") / t.at("BM_BareFetch"));
    std::printf("open in the grid until painted / bare fetch, median of 9 pairs: ratio %.2f (goal <= 1.30)\n",
                pairedOpenRatio(f, 9));
    if (t.count("BM_BareFetch") && t.count("BM_SortByName"))
        std::printf("sort by name / bare fetch: ratio %.2f\n", t.at("BM_SortByName") / t.at("BM_BareFetch"));
    if (t.count("BM_BareFetch") && t.count("BM_ScrollToEnd"))
        std::printf("scroll to the end / bare fetch: ratio %.3f\n", t.at("BM_ScrollToEnd") / t.at("BM_BareFetch"));
    std::fflush(stdout);
    fixtureHolder().reset(); // the widgets go before the application
    benchmark::Shutdown();
    return 0;
}
