// Reading and writing a staff list of 1000 rows and 15 columns in each format, and our .xls read against
// freexl reading the same cells; the last line gives the ratio of the two (the goal: 1.0 or less).

#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <freexl.h>

#include <cstdio>
#include <map>
#include <string>

using namespace zkw::workbook;

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 15;

// Names, ID and account numbers as text, amounts, a date; every row different.
Sheet staffSheet()
{
    Sheet s;
    for (int c = 0; c < kColumns; ++c)
        s.setText(0, c, QStringLiteral("列%1").arg(c + 1));
    for (int r = 1; r <= kRows; ++r) {
        s.setText(r, 0, QStringLiteral("职工%1").arg(r));
        s.setText(r, 1, QStringLiteral("1101011990%1").arg(r, 8, 10, QChar(u'0')));
        s.setText(r, 2, QStringLiteral("000%1205").arg(r, 6, 10, QChar(u'0')));
        s.setDate(r, 3, QDate(2024, 1, 1).addDays(r));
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
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

void writeBench(benchmark::State& state, const char* ext)
{
    const Sheet sheet = staffSheet();
    const QString file = QDir(benchDir()).filePath(QStringLiteral("write.") + ext);
    for (auto _ : state) {
        if (!writeWorkbook(sheet, file))
            state.SkipWithError("write failed");
    }
    state.counters["rows"] = kRows;
    state.counters["cells"] = benchmark::Counter(kRows * kColumns, benchmark::Counter::kIsIterationInvariantRate);
}

void readBench(benchmark::State& state, const char* ext)
{
    const QString file = QDir(benchDir()).filePath(QStringLiteral("read.") + ext);
    if (!writeWorkbook(staffSheet(), file)) {
        state.SkipWithError("cannot write the input");
        return;
    }
    for (auto _ : state) {
        const auto sheet = readWorkbook(file);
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
    if (!writeWorkbook(staffSheet(), file)) {
        state.SkipWithError("cannot write the input");
        return;
    }
    const QByteArray name = QFile::encodeName(file);
    for (auto _ : state) {
        const void* handle = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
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

} // namespace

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
    const auto ours = reporter.seconds.find("BM_ReadXls"), theirs = reporter.seconds.find("BM_ReadXlsFreexl");
    if (ours != reporter.seconds.end() && theirs != reporter.seconds.end() && theirs->second > 0)
        std::printf("ratio of our .xls read to freexl's on the same %d cells: %.3f (goal: at most 1.0)\n",
                    kRows * kColumns, ours->second / theirs->second);
    return 0;
}
