// Reading and writing a staff list of 1000 rows and 15 columns in each format, and our .xls read against
// freexl reading the same cells (the goal: 1.0 or less); then a list of 10,000 rows read from .xlsx
// against its bare essentials: unzipping the parts the reader reads and a QXmlStreamReader token loop
// over each (the goal: 1.5 or less).

#include "PairedRatio.h"
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <freexl.h>
#include <zip.h>

#include <cstdio>
#include <map>
#include <string>

using namespace zkw::workbook;

namespace {

// Counts the staff rows only. The header takes row 0, so the last row's index is also 1000 while a
// reader that counts rows sees 1001; the two read checks below differ for that reason.
constexpr int kRows = 1000;
constexpr int kColumns = 15;

// Names, ID and account numbers as text, amounts, a date; every row different.
Sheet staffSheet(int rows = kRows)
{
    Sheet s;
    for (int c = 0; c < kColumns; ++c)
        s.setText(0, c, QStringLiteral("列%1").arg(c + 1));
    for (int r = 1; r <= rows; ++r) {
        s.setText(r, 0, QStringLiteral("职工%1").arg(r));
        // Padding to eight digits keeps the text 18 characters long in every row: row 7 gives
        // 110101199000000007.
        s.setText(r, 1, QStringLiteral("1101011990%1").arg(r, 8, 10, QChar(u'0')));
        // Row 7 gives 000000007205. The leading zeros survive only because the cell is text, not a
        // number.
        s.setText(r, 2, QStringLiteral("000%1").arg(r, 6, 10, QChar(u'0')) + QStringLiteral("205"));
        s.setDate(r, 3, QDate(2024, 1, 1).addDays(r));
        // Even columns hold numbers and odd ones text, so columns 4 to 14 add six amounts and five
        // notes. Row 2, column 4 holds 2 * 10.5 + 4 = 25.
        for (int c = 4; c < kColumns; ++c) {
            if (c % 2 == 0)
                s.setNumber(r, c, r * 10.5 + c);
            else
                s.setText(r, c, QStringLiteral("备注%1-%2").arg(r).arg(c));
        }
    }
    return s;
}

const QString& benchDir()
{
    // Both statics are made on the first call and last until the program exits, when QTemporaryDir
    // removes the folder. The returned reference therefore stays valid for every caller.
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

void writeBench(benchmark::State& state, const char* ext)
{
    // The sheet is built before the loop, so the time covers writing alone. Each iteration writes
    // over the same file.
    const Sheet sheet = staffSheet();
    const QString file = QDir(benchDir()).filePath(QStringLiteral("write.") + ext);
    for (auto _ : state) {
        if (!writeWorkbook(sheet, file))
            state.SkipWithError("write failed");
    }
    state.counters["rows"] = kRows;
    // The counter is multiplied by the iterations and divided by the time, which gives cells per
    // second: 15,000 for each pass, the 15 header cells left out.
    state.counters["cells"] = benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate);
}

void readBench(benchmark::State& state, const char* ext)
{
    const QString file = QDir(benchDir()).filePath(QStringLiteral("read.") + ext);
    // The input is written anew here, outside the timed loop, so the benchmark does not depend on
    // another having run before it.
    if (!writeWorkbook(staffSheet(), file)) {
        state.SkipWithError("cannot write the input");
        return;
    }
    for (auto _ : state) {
        const auto sheet = readWorkbook(file);
        // The header is row 0, so a complete read ends at index kRows. A shorter or longer sheet
        // counts as a failure and not as a fast read.
        if (!sheet || sheet->lastRow() != kRows)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sheet);
    }
    state.counters["rows"] = kRows;
    state.counters["cells"] = benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate);
}

// freexl opens the file and gives every cell of the first sheet, as an importer would take them.
void BM_ReadXlsFreexl(benchmark::State& state)
{
    const QString file = QDir(benchDir()).filePath(QStringLiteral("read.xls"));
    // The same sheet under the same name as readBench uses for .xls, so both readers get the same
    // cells, and this one also runs alone under a filter.
    if (!writeWorkbook(staffSheet(), file)) {
        state.SkipWithError("cannot write the input");
        return;
    }
    // freexl takes a plain char path. The encoded bytes are held in a variable because the pointer
    // passed in each iteration refers to them.
    const QByteArray name = QFile::encodeName(file);
    for (auto _ : state) {
        const void* handle = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        // Opening is inside the loop because readWorkbook opens its file in each iteration too.
        // freexl reports a number of rows, hence kRows + 1 with the header.
        if (freexl_open(name.constData(), &handle) != FREEXL_OK || freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK || rows != kRows + 1) {
            state.SkipWithError("freexl cannot read the input");
            freexl_close(handle);
            break;
        }
        size_t filled = 0;
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL)
                    ++filled;
            }
        benchmark::DoNotOptimize(filled);
        freexl_close(handle);
    }
    state.counters["cells"] = benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate);
}

// Keeps the time per iteration of each benchmark for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as mean and median are passed over, and so are runs without iterations.
        // A name reported twice keeps its last time. The values are in each benchmark's own unit,
        // milliseconds for all those registered below, which cancels out in the ratio.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

void BM_WriteXls(benchmark::State& state) { writeBench(state, "xls"); }
void BM_WriteXlsx(benchmark::State& state) { writeBench(state, "xlsx"); }
void BM_ReadXls(benchmark::State& state) { readBench(state, "xls"); }
void BM_ReadXlsx(benchmark::State& state) { readBench(state, "xlsx"); }

// The 10,000-row list as .xlsx, and the bare read it is measured against.
struct LargeXlsx {
    // Members are initialised before the constructor's body, so the path is ready when the list is
    // written there.
    QString file = QDir(benchDir()).filePath(QStringLiteral("large.xlsx"));
    static constexpr int kLargeRows = 10000;
    LargeXlsx() { writeWorkbook(staffSheet(kLargeRows), file); }

    void read()
    {
        const auto sheet = readWorkbook(file);
        if (!sheet || sheet->lastRow() != kLargeRows)
            std::fprintf(stderr, "the large list does not read\n");
        benchmark::DoNotOptimize(sheet);
    }

    // The file read, each part the reader reads unzipped into a buffer of its size, every XML token read.
    void bareRead()
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip that it does not own the buffer: bytes must outlive the archive,
        // which is discarded before this method returns.
        zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        qint64 tokens = 0;
        for (const char* name : {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                 "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
            zip_stat_t st;
            // A part the workbook does not have is passed over. Otherwise st.size is the unzipped
            // size and fits the buffer exactly.
            if (zip_stat(zip, name, 0, &st) != 0)
                continue;
            // Left uninitialised because zip_fread fills it; zeroing it first would add time to
            // what is meant to be the bare minimum.
            QByteArray part(qsizetype(st.size), Qt::Uninitialized);
            zip_file_t* z = zip_fopen(zip, name, 0);
            zip_fread(z, part.data(), st.size);
            zip_fclose(z);
            QXmlStreamReader xml(part);
            // atEnd() also turns true after a parse error, so malformed XML ends the loop.
            while (!xml.atEnd()) {
                xml.readNext();
                ++tokens;
            }
        }
        zip_discard(zip);
        zip_error_fini(&error);
        benchmark::DoNotOptimize(tokens);
    }
};

LargeXlsx& largeXlsx()
{
    // The large file is written on the first call only. Both benchmarks call this before their
    // loops, so writing it is not timed, and main's paired run reuses the same file.
    static LargeXlsx f;
    return f;
}

void BM_ReadXlsx10000Rows(benchmark::State& state)
{
    LargeXlsx& f = largeXlsx();
    for (auto _ : state)
        f.read();
}
void BM_BareXlsx10000Rows(benchmark::State& state)
{
    LargeXlsx& f = largeXlsx();
    for (auto _ : state)
        f.bareRead();
}

const zkwbench::Measure<LargeXlsx> kLarge{"read of a 10,000 x 15 .xlsx / unzip and XML tokens",
                                          [](LargeXlsx& f) { f.read(); }, [](LargeXlsx& f) { f.bareRead(); }};

} // namespace

BENCHMARK(BM_ReadXlsx10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXlsx10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsFreexl)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark filter can leave either name out, and then no ratio is printed. With 12 ms for
    // ours and 16 ms for freexl the line shows 0.750.
    const auto ours = reporter.seconds.find("BM_ReadXls"), theirs = reporter.seconds.find("BM_ReadXlsFreexl");
    if (ours != reporter.seconds.end() && theirs != reporter.seconds.end() && theirs->second > 0)
        std::printf("ratio of our .xls read to freexl's on the same %d cells: %.3f (goal: at most 1.0)\n",
                    kRows * kColumns, ours->second / theirs->second);
    // Runs outside the registered benchmarks, so the large comparison is made whatever filter was
    // given.
    zkwbench::printPairedRatio(largeXlsx(), kLarge, 7);
    return 0;
}
