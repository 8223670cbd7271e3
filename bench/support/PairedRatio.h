#pragma once

// What the list benches share: the bare sqlite3_step fetch of a statement as the baseline of a list
// opened in a grid, and the ratio of a piece of work to its baseline as the median of pairs run back to
// back.

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zkwbench {

// The statement stepped, each text cell's bytes copied once into a buffer that only grows (kept between
// runs, as a grid keeps its rows' storage).
inline void bareFetch(sqlite3* db, const QString& sql)
{
    static std::vector<char> out;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    const int cols = sqlite3_column_count(stmt);
    size_t used = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < cols; ++i) {
            const auto* data = sqlite3_column_text(stmt, i);
            const size_t size = size_t(sqlite3_column_bytes(stmt, i));
            if (used + size > out.size())
                out.resize(std::max(out.size() * 2, used + size + 1));
            if (size)
                std::memcpy(out.data() + used, data, size);
            used += size;
        }
    sqlite3_finalize(stmt);
}

template <typename Fixture>
struct Measure {
    const char* name;
    std::function<void(Fixture&)> work;
    std::function<void(Fixture&)> baseline;
    std::function<void(Fixture&)> reset{}; // before each run, untimed
};

// The bench's one fixture, built on first use.
template <typename Fixture>
std::unique_ptr<Fixture>& fixtureHolder()
{
    static std::unique_ptr<Fixture> f;
    return f;
}
template <typename Fixture>
Fixture& fixture()
{
    if (!fixtureHolder<Fixture>())
        fixtureHolder<Fixture>() = std::make_unique<Fixture>();
    return *fixtureHolder<Fixture>();
}

// Each measure as two Google benchmarks, the work (its reset untimed) and the baseline, 5 runs each.
template <typename Fixture, size_t N>
void registerMeasures(Fixture& (*fixture)(), const Measure<Fixture> (&measures)[N])
{
    for (const Measure<Fixture>& m : measures) {
        const Measure<Fixture>* mp = &m;
        benchmark::RegisterBenchmark((std::string(m.name) + " / work").c_str(), [fixture, mp](benchmark::State& state) {
            Fixture& f = fixture();
            for (auto _ : state) {
                if (mp->reset) {
                    state.PauseTiming();
                    mp->reset(f);
                    state.ResumeTiming();
                }
                mp->work(f);
            }
        })->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark((std::string(m.name) + " / baseline").c_str(), [fixture, mp](benchmark::State& state) {
            Fixture& f = fixture();
            for (auto _ : state)
                mp->baseline(f);
        })->Unit(benchmark::kMillisecond)->Iterations(5);
    }
}

// Pairs run back to back so that other load on the machine weighs on both alike; the median of the pairs.
template <typename Fixture>
void printPairedRatio(Fixture& f, const Measure<Fixture>& m, int pairs)
{
    std::vector<double> ratios, works, bases;
    for (int i = 0; i < pairs; ++i) {
        if (m.reset)
            m.reset(f);
        QElapsedTimer t;
        t.start();
        m.baseline(f);
        const double base = double(t.nsecsElapsed());
        if (m.reset)
            m.reset(f);
        t.restart();
        m.work(f);
        const double work = double(t.nsecsElapsed());
        ratios.push_back(work / base);
        works.push_back(work / 1e6);
        bases.push_back(base / 1e6);
    }
    for (auto* v : {&ratios, &works, &bases})
        std::sort(v->begin(), v->end());
    const size_t mid = ratios.size() / 2;
    std::printf("%s: %.1f ms against the baseline's %.1f ms, median of %d pairs: ratio %.2f\n", m.name, works[mid],
                bases[mid], pairs, ratios[mid]);
}

// The main of a paired bench: offscreen unless told otherwise, the Google runs, `describe` (what was
// measured on), each measure's paired ratio; the fixture goes before the application (its widgets).
template <typename Fixture, size_t N>
int runPairedBench(int argc, char** argv, const Measure<Fixture> (&measures)[N], const std::function<void()>& describe)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture& f = fixture<Fixture>();
    registerMeasures(&fixture<Fixture>, measures);
    benchmark::RunSpecifiedBenchmarks();
    describe();
    for (const Measure<Fixture>& m : measures)
        printPairedRatio(f, m, 7);
    std::fflush(stdout);
    fixtureHolder<Fixture>().reset();
    benchmark::Shutdown();
    return 0;
}

} // namespace zkwbench
