// What vorn-bench --tables keeps of each benchmark, and the tables it prints
// from them: the README's benchmark section, figures included.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

struct BenchResult {
    std::string label;
    std::map<std::string, double> counters; // the medians when repeated
    double ratioSpread = 0;                 // coefficient of variation of "ratio"
    double secondsPerIteration = 0;
    std::string error; // why it was skipped, if it was
};

// By "function/arguments", e.g. "BM_FillRect/0/2".
using BenchResults = std::map<std::string, BenchResult>;

struct CacheLevel {
    std::string name; // "L1d", "L2", ...
    double bytes = 0;
    int sharing = 1; // CPUs sharing one
};

struct BenchMachine {
    std::string cpuModel;
    std::string wineVersion; // empty when not run under Wine
    int cpus = 0;
    double megahertz = 0;
    std::vector<CacheLevel> caches; // data and unified, smallest first
    double loadAverage = -1;        // negative when the system does not tell
    long repetitions = 1;
};

// Prints every result, those the README's tables know in them and any other
// under a table of its own.
void printBenchTables(std::ostream& out, const BenchResults& results, const BenchMachine& machine);
