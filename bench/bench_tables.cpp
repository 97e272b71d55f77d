// The README's benchmark section, from the results of one run. Each table
// takes the benchmarks it knows; whatever is left, a benchmark added later
// included, goes into the last table with all its counters.
#include "bench_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>

namespace {

// Three significant digits, without an exponent; whole numbers as they are.
std::string figure(double v) {
    char text[32];
    const double a = std::fabs(v);
    const bool whole = v == std::round(v);
    const char* format = whole || a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f";
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string bytesText(double bytes) {
    if (bytes >= 1024 * 1024)
        return figure(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024)
        return figure(bytes / 1024) + " KiB";
    return figure(bytes) + " B";
}

std::string timeText(double seconds) {
    if (seconds >= 1e-3)
        return figure(seconds * 1e3) + " ms";
    if (seconds >= 1e-6)
        return figure(seconds * 1e6) + " µs";
    return figure(seconds * 1e9) + " ns";
}

class Report {
  public:
    Report(std::ostream& out, const BenchResults& results, const BenchMachine& machine)
        : out(out), results(results), machine(machine) {}

    // The result under key, marked as shown; null if it did not run.
    const BenchResult* take(const std::string& key) {
        const auto found = results.find(key);
        if (found == results.end())
            return nullptr;
        shown.insert(key);
        return &found->second;
    }

    // A counter of the result under key, or a dash.
    std::string value(const std::string& key, const std::string& counter, double scale = 1) {
        const BenchResult* r = take(key);
        if (r == nullptr)
            return "—";
        if (!r->error.empty())
            return "skipped";
        const auto c = r->counters.find(counter);
        return c == r->counters.end() ? "—" : figure(c->second * scale);
    }

    // Why the result under key was skipped (it counts as shown), or nothing.
    std::string skipReason(const std::string& key) {
        const BenchResult* r = take(key);
        return r == nullptr ? std::string() : r->error;
    }

    bool any(const std::vector<std::string>& keys) const {
        return std::any_of(keys.begin(), keys.end(),
                           [this](const std::string& k) { return results.count(k) != 0; });
    }

    // The smallest cache the bytes fit in, on this machine.
    std::string fit(double bytes) const {
        for (const CacheLevel& c : machine.caches)
            if (bytes <= c.bytes)
                return c.name;
        return "memory";
    }

    // The counter "bytes" of the result under key, or 0.
    double bytes(const std::string& key) const {
        const auto found = results.find(key);
        if (found == results.end())
            return 0;
        const auto b = found->second.counters.find("bytes");
        return b == found->second.counters.end() ? 0 : b->second;
    }

    // The memory one call of the result under key touches, and where it fits.
    std::string workingSet(const std::string& key) const {
        return bytesText(bytes(key)) + ", in " + fit(bytes(key));
    }

    void machineLine();
    void rasterizer();
    void callOverhead();
    void rotationAndClipping();
    void skinAndScreen();
    void jpeg();
    void others();

  private:
    // The arguments k of every "prefix/k" result, in numeric order.
    std::vector<int> indices(const std::string& prefix) const {
        std::vector<int> found;
        for (const auto& [key, result] : results)
            if (key.rfind(prefix, 0) == 0 && key.find('/', prefix.size()) == std::string::npos)
                found.push_back(std::stoi(key.substr(prefix.size())));
        std::sort(found.begin(), found.end());
        return found;
    }

    std::ostream& out;
    const BenchResults& results;
    const BenchMachine& machine;
    std::set<std::string> shown;
};

void Report::machineLine() {
    char date[16] = "";
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    out << "Measured by `scripts/bench` on " << date << ": " << machine.cpuModel << ", "
        << machine.cpus << " CPUs at " << figure(machine.megahertz) << " MHz";
    for (std::size_t i = 0; i < machine.caches.size(); ++i) {
        const CacheLevel& c = machine.caches[i];
        out << (i == 0 ? " (" : ", ") << c.name << " " << bytesText(c.bytes)
            << (c.sharing == 1 ? " per CPU" : " shared by " + std::to_string(c.sharing));
    }
    out << (machine.caches.empty() ? "" : ")") << ", load average " << figure(machine.loadAverage)
        << " at the start. ";
    double spread = 0;
    std::string widest;
    for (const auto& [key, result] : results)
        if (result.ratioSpread > spread) {
            spread = result.ratioSpread;
            widest = key;
        }
    if (machine.repetitions > 1 && !widest.empty())
        out << "Each figure is the median of " << machine.repetitions
            << " repetitions, whose ratios vary by at most " << figure(spread * 100)
            << " % (coefficient of variation, `" << widest << "`)";
    else
        out << "Each figure is from a single run";
    out << ". Every ratio is against a baseline timed alike in the same run: as many calls, "
           "each block of them after an untimed one that brings its memory into the caches.\n\n";
}

// Every stage over the whole panel and over 256 x 256, where the pixels fit
// a smaller cache.
void Report::rasterizer() {
    const std::vector<int> stages = indices("BM_FillRect/0/");
    if (stages.empty() && !any({"BM_CopyPixels/0/0", "BM_CopyPixels/0/1"}))
        return;
    out << "Rasterizer, one call over the whole 680 × 420 panel (" << workingSet("BM_FillRect/0/0")
        << "; a copy with its source " << workingSet("BM_CopyPixels/0/0")
        << ") and over a 256 × 256 square (" << workingSet("BM_FillRect/256/0") << "; a copy "
        << workingSet("BM_CopyPixels/256/0")
        << "), against `memset` (fills) or `memcpy` (copies) of the same pixels:\n\n"
        << "| operation | panel ns/px | panel Mpx/s | panel ratio | 256 × 256 ns/px | 256 × 256 "
           "ratio |\n|---|---|---|---|---|---|\n";
    auto row = [this](const std::string& name, const std::string& panel,
                      const std::string& square) {
        out << "| " << name << " | " << value(panel, "ns_per_px") << " | "
            << value(panel, "Mpx_per_s") << " | " << value(panel, "ratio") << " | "
            << value(square, "ns_per_px") << " | " << value(square, "ratio") << " |\n";
    };
    for (int k : stages) {
        const std::string panel = "BM_FillRect/0/" + std::to_string(k);
        const std::string label = results.at(panel).label;
        row("`fillRect`, " + (label == "none" ? std::string("empty chain") : "`Op" + label + "`"),
            panel, "BM_FillRect/256/" + std::to_string(k));
    }
    row("`copyPixels`, plain", "BM_CopyPixels/0/0", "BM_CopyPixels/256/0");
    row("`copyPixels`, `OpBlendSourceAlpha`", "BM_CopyPixels/0/1", "BM_CopyPixels/256/1");
    out << "\n";
}

void Report::callOverhead() {
    const int sides[] = {8, 32, 256, 0};
    std::vector<std::string> keys;
    for (int side : sides)
        keys.push_back("BM_FillRect/" + std::to_string(side) + "/0");
    if (!any(keys))
        return;
    out << "Per-call overhead against per-pixel cost (ns per pixel):\n\n"
        << "| size | fill, empty | fill, `OpBlend` | copy, plain | copy, `OpBlendSourceAlpha` "
           "|\n|---|---|---|---|---|\n";
    for (int side : sides) {
        const std::string s = std::to_string(side);
        out << "| " << (side == 0 ? "680 × 420" : s + " × " + s) << " | "
            << value("BM_FillRect/" + s + "/0", "ns_per_px") << " | "
            << value("BM_FillRect/" + s + "/1", "ns_per_px") << " | "
            << value("BM_CopyPixels/" + s + "/0", "ns_per_px") << " | "
            << value("BM_CopyPixels/" + s + "/1", "ns_per_px") << " |\n";
    }
    out << "\n";
}

void Report::rotationAndClipping() {
    if (any({"BM_DrawImageRotated"}))
        out << "`drawImageRotated` turning a 40 × 40 knob layer under `OpBlendSourceAlpha` ("
            << workingSet("BM_DrawImageRotated")
            << "): " << value("BM_DrawImageRotated", "ns_per_px") << " ns/px, "
            << value("BM_DrawImageRotated", "ratio")
            << " × `memcpy` of the layer into its box.\n\n";
    if (any({"BM_ClipCost/0", "BM_ClipCost/1"}))
        out << "Bounds checking in the per-pixel writer and reader (the chain path, which the "
               "fast paths bypass after clipping each run once) costs "
            << value("BM_ClipCost/0", "ratio") << " × with an empty chain and "
            << value("BM_ClipCost/1", "ratio") << " × under `OpBlend` (`BM_ClipCost`, the "
            << "whole panel, checked against unchecked access).\n\n";
}

void Report::skinAndScreen() {
    if (!any({"BM_SkinLoad", "BM_PresentSharedMemory", "BM_PresentImageTransfer"}))
        return;
    out << "Skin and screen:\n\n| operation | time | ratio |\n|---|---|---|\n";
    if (any({"BM_SkinLoad"}))
        out << "| whole load-time initialisation (fonts, colours, every image, background) | "
            << value("BM_SkinLoad", "us_per_load", 1e-3) << " ms | "
            << value("BM_SkinLoad", "ratio") << " × a `memset` of the 680 × 420 background |\n";
    const char* presents[][2] = {{"BM_PresentSharedMemory", "MIT-SHM"},
                                 {"BM_PresentImageTransfer", "plain `XPutImage`"}};
    for (const auto& [key, how] : presents) {
        if (!any({key}))
            continue;
        out << "| present the whole panel to an X window, " << how << " | ";
        if (const std::string why = skipReason(key); !why.empty())
            out << "skipped: " << why << " | |\n";
        else
            out << value(key, "us_per_present") << " µs | " << value(key, "ratio")
                << " × `memcpy` of its " << bytesText(bytes(key)) << " |\n";
    }
    out << "\n";
}

void Report::jpeg() {
    const char* images[][2] = {
        {"BM_JpegWideTexture", "the module's wide texture (`wideTexture`)"},
        {"BM_JpegTallTexture", "the module's tall texture (`tallTexture`)"},
        {"BM_JpegPhoto1024x768", "a synthetic photo-like picture"},
    };
    if (!any({images[0][0], images[1][0], images[2][0]}))
        return;
    out << "JPEG, `decodeJpeg` against libjpeg-turbo (float IDCT, no fancy upsampling, the same "
           "output format) on the same files in the same run:\n\n"
        << "| image | vorn Mpx/s | libjpeg-turbo Mpx/s | time ratio (vorn ÷ libjpeg-turbo) |\n"
        << "|---|---|---|---|\n";
    for (const auto& [key, what] : images) {
        if (!any({key}))
            continue;
        if (const std::string why = skipReason(key); !why.empty())
            out << "| " << what << " | skipped: " << why << " | | |\n";
        else
            out << "| " << what << ", " << value(key, "width") << " × " << value(key, "height")
                << " | " << value(key, "ours_Mpx_per_s") << " | " << value(key, "libjpeg_Mpx_per_s")
                << " | " << value(key, "ratio") << " |\n";
    }
    out << "\n";
}

void Report::others() {
    std::vector<std::string> rest;
    for (const auto& [key, result] : results)
        if (shown.count(key) == 0)
            rest.push_back(key);
    if (rest.empty())
        return;
    out << "Other benchmarks:\n\n| benchmark | label | time per iteration | counters |\n"
        << "|---|---|---|---|\n";
    for (const std::string& key : rest) {
        const BenchResult& r = results.at(key);
        out << "| `" << key << "` | " << r.label << " | ";
        if (!r.error.empty()) {
            out << "skipped: " << r.error << " | |\n";
            continue;
        }
        out << timeText(r.secondsPerIteration) << " | ";
        const char* separator = "";
        for (const auto& [name, v] : r.counters) {
            out << separator << name << " " << figure(v);
            separator = ", ";
        }
        out << " |\n";
    }
    out << "\n";
}

} // namespace

void printBenchTables(std::ostream& out, const BenchResults& results, const BenchMachine& machine) {
    Report report(out, results, machine);
    report.machineLine();
    report.rasterizer();
    report.callOverhead();
    report.rotationAndClipping();
    report.skinAndScreen();
    report.jpeg();
    report.others();
}
