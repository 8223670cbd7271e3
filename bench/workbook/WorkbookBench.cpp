// Reading and writing a staff list of 1000 rows and 15 columns in each format.

#include "Workbook.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void BM_WriteXls(benchmark::State& state) { writeBench(state, "xls"); }
void BM_WriteXlsx(benchmark::State& state) { writeBench(state, "xlsx"); }
void BM_ReadXls(benchmark::State& state) { readBench(state, "xls"); }
void BM_ReadXlsx(benchmark::State& state) { readBench(state, "xlsx"); }

} // namespace

BENCHMARK(BM_WriteXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
