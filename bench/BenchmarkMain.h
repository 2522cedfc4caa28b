#pragma once

// The main of the benchmarks written with Google Benchmark, which print
// their figures as every benchmark here does: one line "name<TAB>value" per
// figure on the standard output, the library's table on the standard error
// for a person. For each benchmark NAME (as the table names it):
//   NAME_ms   its real time per iteration (_us, _ns or _s: in its own unit)
//   NAME_X    each of its counters X (items_per_second among them)
// A benchmark that ends in an error (a wrong answer) gives no figure, and
// the program exits 1, as it does when no benchmark ran. In the smoke pass
// (SmokeRun.h) each runs for at least a millisecond instead of half a second.

#include "SmokeRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

class TabLinesReporter final : public benchmark::ConsoleReporter {
public:
    TabLinesReporter()
        : ConsoleReporter(OO_Tabular)
    {
        SetOutputStream(&std::cerr);
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // The table says what went wrong.
            if (run.error_occurred) {
                m_failed = true;
                continue;
            }
            const std::string name = run.benchmark_name();
            std::printf("%s_%s\t%.6g\n", name.c_str(), benchmark::GetTimeUnitString(run.time_unit),
                        run.GetAdjustedRealTime());
            for (const auto &[counter, value] : run.counters)
                std::printf("%s_%s\t%.6g\n", name.c_str(), counter.c_str(), value.value);
        }
        std::fflush(stdout);
    }

    bool failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// Runs the benchmarks that `argv` selects; the program's exit status.
inline int runBenchmarks(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    std::string shortRuns = "--benchmark_min_time=0.001";
    // Before the caller's own arguments, which win.
    if (isSmokeRun())
        arguments.insert(arguments.begin() + 1, shortRuns.data());
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    TabLinesReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::fputs("no benchmark ran\n", stderr);
        return 1;
    }
    return reporter.failed() ? 1 : 0;
}
