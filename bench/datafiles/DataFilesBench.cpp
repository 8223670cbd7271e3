// Cutting 100,000 staff-account lines (147 characters each, Chinese names) by their layout, against a
// bare split of the same lines into the same pieces measured in the same run; and reading a whole staff
// file of that size from its bytes.

#include "DataFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

constexpr int kLines = 100000;

// Widths count QString characters, so a Chinese name character takes one place. A value longer
// than w is returned uncut, since a negative fill length gives an empty string; it would shift the
// fields after it.
QString pad(const QString& v, int w)
{
    return v + QString(w - v.size(), u' ');
}

const QStringList& staffLines()
{
    // Built once, on the first call. The benchmarks call this before their timed loops, so
    // building the lines is not measured.
    static const QStringList lines = [] {
        const QString names[] = {QStringLiteral("张三"), QStringLiteral("欧阳司马诸葛上官东方"),
                                 QStringLiteral("李四丰"), QStringLiteral("王五")};
        QStringList out;
        out.reserve(kLines);
        for (int i = 0; i < kLines; ++i) {
            // Nine digits plus "205" fill the 12 places exactly: i = 0 gives 100000000205, and the
            // last line's 100099999 still has nine digits.
            const QString account = QString::number(100000000 + i) + QStringLiteral("205");
            // The order and widths have to match the StaffAccount layout; they add up to 147. The
            // largest balance, 99999 * 3.25 = 324996.75, fits its 13 places.
            out << pad(account, 12) + pad(names[i % 4], 20) + pad(QStringLiteral("887460931205"), 12) +
                       pad(QString::number(500 + i % 900) + QStringLiteral(".00"), 13) +
                       pad(QString::number(i * 3.25, 'f', 2), 13) + pad(QString(), 13) +
                       pad(QStringLiteral("202405"), 6) + pad(QStringLiteral("0"), 13) +
                       pad(QStringLiteral("0"), 13) + pad(QStringLiteral("0"), 2) +
                       pad(QStringLiteral("010"), 4) + pad(QStringLiteral("20100301"), 8) +
                       pad(QString(), 4) + pad(QString(), 8) + pad(QStringLiteral("01"), 2) +
                       pad(QStringLiteral("12"), 2) + pad(QStringLiteral("12"), 2);
        }
        return out;
    }();
    return lines;
}

void BM_BareSplit(benchmark::State& state)
{
    const QStringList& lines = staffLines();
    const DataLayout& layout = DataLayoutOf(DataLayoutId::StaffAccount);
    for (auto _ : state) {
        for (const QString& line : lines) {
            QStringList fields;
            fields.reserve(qsizetype(layout.fields.size()));
            // A running offset finds the fields: after widths of 12 and 20 the third one starts at
            // 32. Nothing is checked, which makes this the floor for the cutting below.
            qsizetype pos = 0;
            for (const DataField& f : layout.fields) {
                fields << line.mid(pos, f.width);
                pos += f.width;
            }
            // Keeps the compiler from dropping the split as unused work.
            benchmark::DoNotOptimize(fields);
        }
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_BareSplit)->Unit(benchmark::kMillisecond);

void BM_CutStaffAccountLines(benchmark::State& state)
{
    const QStringList& lines = staffLines();
    const DataLayout& layout = DataLayoutOf(DataLayoutId::StaffAccount);
    for (auto _ : state) {
        // Starts again with every pass, so the cutter is given line numbers from 1 to 100000.
        int n = 0;
        for (const QString& line : lines) {
            QStringList fields;
            QString error;
            if (!CutDataRecord(layout, line, ++n, fields, error)) {
                // A refused line ends the benchmark as an error, and Reporter then leaves its time
                // out of the ratio.
                state.SkipWithError(qPrintable(error));
                return;
            }
            benchmark::DoNotOptimize(fields);
        }
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_CutStaffAccountLines)->Unit(benchmark::kMillisecond);

void BM_ReadStaffFile(benchmark::State& state)
{
    // The file is a "--" line, the staff lines and a closing DATATIME line, encoded before timing
    // starts, so only the parsing is measured.
    const QByteArray bytes =
        (QStringLiteral("--\n") + staffLines().join(u'\n') + QStringLiteral("\nDATATIME20240630\n")).toUtf8();
    for (auto _ : state) {
        DataFileContents contents;
        QString error;
        // Success alone is not enough: section 1 must hold every staff line, or a reader that lost
        // some would look fast.
        if (!ParseDataFile(bytes, DataFileKind::ZGZH, contents, error) ||
            contents.sections[1].size() != kLines) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(contents);
    }
    state.counters["MB"] = double(bytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_ReadStaffFile)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time for the ratio line: the median when repetitions give one.
class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, single runs overwrite one another until the median arrives; from then
        // on only a median can replace the entry. Failed runs are skipped. The key is the bare
        // function name, which main looks up.
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!r.error_occurred &&
                (median || (r.run_type == Run::RT_Iteration && !medians.count(r.run_name.function_name))))
                ms[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (median)
                medians.insert(r.run_name.function_name);
        }
        // The usual console table is still printed.
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto split = reporter.ms.find("BM_BareSplit");
    const auto cut = reporter.ms.find("BM_CutStaffAccountLines");
    // A command-line filter or an error can leave either time out, and then no ratio is printed.
    // For example, 30 ms of cutting against 20 ms of splitting prints 1.50.
    if (split != reporter.ms.end() && cut != reporter.ms.end() && split->second > 0)
        std::printf("ratio cut/bare split (100k staff-account lines): %.2f\n", cut->second / split->second);
    return 0;
}
