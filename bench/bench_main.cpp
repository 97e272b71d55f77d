// vorn-bench's entry: Google Benchmark as usual, and with --tables also the
// README's benchmark tables on standard output once everything has run (the
// usual console report then goes to standard error). scripts/bench runs it
// that way.
#include "bench_results.h"

#include <benchmark/benchmark.h>

#include <cpuid.h>

#include <cstring>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The processor's own name for itself, the same on every system it runs.
std::string cpuModel() {
    // Three leaves of four 32-bit registers give the 48 bytes of the brand string, 16 bytes a
    // leaf, in the order EAX, EBX, ECX, EDX.
    unsigned words[12] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        // __get_cpuid returns 0 for a leaf above the highest the processor supports, so words are
        // read further down only when all three leaves exist.
        if (!__get_cpuid(0x80000002u + leaf, &words[4 * leaf], &words[4 * leaf + 1],
                         &words[4 * leaf + 2], &words[4 * leaf + 3])) {
            return "unknown CPU";
        }
    }
    // The length is given because the 48 bytes need not end in a NUL. The resize then cuts at the
    // first NUL, and c_str() supplies one when the bytes hold none.
    std::string name(reinterpret_cast<const char*>(words), sizeof words);
    name.resize(std::strlen(name.c_str()));
    const std::size_t first = name.find_first_not_of(' ');
    const std::size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? "unknown CPU" : name.substr(first, last - first + 1);
}

// Which Wine runs the program, or nothing when it runs natively.
std::string wineVersion() {
#ifdef _WIN32
    using VersionQuery = const char*(__cdecl*)();
    // Wine's ntdll exports wine_get_version and the one of Windows does not, so finding the
    // function is itself the test for Wine.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const auto query = ntdll ? reinterpret_cast<VersionQuery>(reinterpret_cast<void (*)()>(
                                   GetProcAddress(ntdll, "wine_get_version")))
                             : nullptr;
    if (query) {
        return query();
    }
#endif
    return "";
}

// The console report as usual, and each benchmark's median (or only run)
// kept for the tables.
class TablesReporter : public benchmark::ConsoleReporter {
  public:
    // Runs before the first benchmark, so the machine is described in its state at the start. The
    // base class's answer is passed on, since false would stop the run.
    bool ReportContext(const Context& context) override {
        const benchmark::CPUInfo& cpu = context.cpu_info;
        machine.cpuModel = cpuModel();
        machine.wineVersion = wineVersion();
        machine.cpus = cpu.num_cpus;
        machine.megahertz = cpu.cycles_per_second / 1e6;
        for (const benchmark::CPUInfo::CacheInfo& c : cpu.caches) {
            // Instruction caches are left out because the tables ask where pixel data fits. A data
            // cache of level 1 becomes "L1d", a unified one of level 2 "L2".
            if (c.type == "Instruction") {
                continue;
            }
            CacheLevel level;
            level.name = "L" + std::to_string(c.level) + (c.type == "Data" ? "d" : "");
            level.bytes = c.size;
            level.sharing = c.num_sharing > 0 ? c.num_sharing : 1;
            machine.caches.push_back(level);
        }
        if (!cpu.load_avg.empty()) {
            machine.loadAverage = cpu.load_avg[0];
        }
        return ConsoleReporter::ReportContext(context);
    }

    // With repetitions, the median and the coefficient of variation come as separate runs under
    // one key, so each fills its own fields of the shared entry.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string key = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                key += "/" + run.run_name.args;
            }
            // The entry is made even for a run that failed, which lets the tables tell a skipped
            // benchmark from one that did not run.
            BenchResult& result = results[key];
            if (run.error_occurred) {
                result.error = run.error_message;
                continue;
            }
            // Single repetitions of a repeated benchmark match neither condition, so they cannot
            // overwrite the median.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv") {
                const auto ratio = run.counters.find("ratio");
                if (ratio != run.counters.end()) {
                    result.ratioSpread = ratio->second.value;
                }
            }
            if (!median && !single) {
                continue;
            }
            result.label = run.report_label;
            // The adjusted time is in the run's own unit: 1500 in nanoseconds, divided by 1e9, is
            // 1.5e-6 seconds.
            result.secondsPerIteration =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) {
                result.counters[name] = counter.value;
            }
            if (run.repetitions > machine.repetitions) {
                machine.repetitions = run.repetitions;
            }
        }
    }

    BenchResults results;
    BenchMachine machine;
};

} // namespace

int main(int argc, char** argv) {
    bool tables = false;
    // The arguments are compacted in place. As kept never exceeds i, no argument is overwritten
    // before it is read.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tables") == 0) {
            tables = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // The library must not see --tables, which it would report as unrecognized and so end the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!tables) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        TablesReporter reporter;
        // Both streams are redirected before the run, so standard output carries nothing of the
        // reporter's but the tables.
        reporter.SetOutputStream(&std::cerr);
        reporter.SetErrorStream(&std::cerr);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printBenchTables(std::cout, reporter.results, reporter.machine);
    }
    benchmark::Shutdown();
    return 0;
}
