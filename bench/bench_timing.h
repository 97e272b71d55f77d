// How every benchmark here times its work against its baseline: in the same
// iterations of the same process, the same number of calls each, each block
// of calls timed the same way after one untimed call of its own, so that
// both start with their memory in the caches. A baseline that ran cold, after
// the work had pushed its memory out, would make every ratio look better
// than it is.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

struct PairTiming {
    double workNs = 0;     // per call
    double baselineNs = 0; // per call
    double calls = 0;      // timed calls of each
};

template <class Work, class Baseline>
PairTiming timeAgainst(benchmark::State& state, std::int64_t callsPerBlock, Work work,
                       Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    auto block = [callsPerBlock](auto& call) {
        call();
        benchmark::ClobberMemory();
        const auto start = Clock::now();
        for (std::int64_t i = 0; i < callsPerBlock; ++i) {
            call();
        }
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    double workNs = 0, baselineNs = 0;
    for (auto _ : state) {
        const double w = block(work);
        workNs += w;
        baselineNs += block(baseline);
        state.SetIterationTime(w * 1e-9);
    }
    PairTiming t;
    t.calls = static_cast<double>(callsPerBlock) * static_cast<double>(state.iterations());
    t.workNs = workNs / t.calls;
    t.baselineNs = baselineNs / t.calls;
    // What every report reads: the work against its baseline, and each alone.
    state.counters["ratio"] = t.workNs / t.baselineNs;
    state.counters["ns_per_call"] = t.workNs;
    state.counters["baseline_ns_per_call"] = t.baselineNs;
    return t;
}
