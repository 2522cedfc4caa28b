#pragma once

// The smoke pass (`scripts/bench --smoke`, run by CI): with the environment
// variable MARROWLIGHT_BENCH_SMOKE=1 every benchmark runs a small workload,
// seconds long, which shows that it still runs and that its answers still
// check out; its figures then mean nothing. Arguments given to a benchmark
// still choose its workload.

#include <QtGlobal>

inline bool isSmokeRun()
{
    return qEnvironmentVariableIntValue("MARROWLIGHT_BENCH_SMOKE") == 1;
}

// `full`, or `smoke` in the smoke pass.
template<typename T>
T workload(T full, T smoke)
{
    return isSmokeRun() ? smoke : full;
}
