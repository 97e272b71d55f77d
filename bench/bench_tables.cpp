// The README's benchmark section, from the results of one run. Each table
// takes the benchmarks it knows; whatever is left, a benchmark added later
// included, goes into the last table with all its counters.
#include "bench_results.h"
#include "real_window.h"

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
    // Zero counts as whole, which keeps it away from the logarithm below. Values from 100 up get
    // no decimals either, so 1234.6 becomes "1235".
    const bool whole = v == std::round(v);
    // Below 1, as many decimals as three significant digits need.
    int decimals = 0;
    if (!whole && a < 100) {
        // For 0.0123 the logarithm is about -1.9 and its floor -2, so 2 + 2 = 4 decimals give
        // "0.0123". For 0.5 the floor is -1, and 3 decimals give "0.500".
        decimals = a >= 10 ? 1 : a >= 1 ? 2 : 2 - static_cast<int>(std::floor(std::log10(a)));
    }
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Units are binary: the 6400 bytes of a 40 × 40 layer read "6.25 KiB", the 1142400 of the whole
// panel "1.09 MiB".
std::string bytesText(double bytes) {
    if (bytes >= 1024 * 1024) {
        return figure(bytes / (1024 * 1024)) + " MiB";
    }
    if (bytes >= 1024) {
        return figure(bytes / 1024) + " KiB";
    }
    return figure(bytes) + " B";
}

std::string met(bool reached) {
    return reached ? ", met" : ", not met";
}

// A goal of at most `limit` times the baseline, and whether v meets it.
std::string goal(double v, double limit) {
    char text[32];
    std::snprintf(text, sizeof text, "≤ %g ×", limit);
    // NaN means there was nothing to measure. It must be caught here, because comparing it with
    // the limit gives false and would print "not met". The goal then stands without a verdict.
    if (std::isnan(v)) {
        return text;
    }
    return text + met(v <= limit);
}

// Picks the largest unit that keeps the figure at 1 or more, down to nanoseconds: 0.00025 s is
// "250 µs", while 5e-10 s stays "0.500 ns".
std::string timeText(double seconds) {
    if (seconds >= 1e-3) {
        return figure(seconds * 1e3) + " ms";
    }
    if (seconds >= 1e-6) {
        return figure(seconds * 1e6) + " µs";
    }
    return figure(seconds * 1e9) + " ns";
}

// Writes the tables one after another to a single stream. The lookups that go through take()
// record their key in shown, and others() prints what is not recorded there, so it has to run
// after every other table. The results and the machine are held by reference and must outlive the
// report.
class Report {
  public:
    Report(std::ostream& out, const BenchResults& results, const BenchMachine& machine)
        : out(out), results(results), machine(machine) {}

    // The result under key, marked as shown; null if it did not run.
    const BenchResult* take(const std::string& key) {
        const auto found = results.find(key);
        if (found == results.end()) {
            return nullptr;
        }
        // A key is marked only once it is found. Marking it again does no harm, as shown is a set,
        // so the lookups below may take the same key several times for one row.
        shown.insert(key);
        return &found->second;
    }

    // A counter of the result under key, or a dash.
    std::string value(const std::string& key, const std::string& counter, double scale = 1) {
        // The cell tells three cases apart: a dash for a benchmark that did not run or lacks the
        // counter, "skipped" for one that ended in an error, and the figure otherwise.
        const BenchResult* r = take(key);
        if (r == nullptr) {
            return "—";
        }
        if (!r->error.empty()) {
            return "skipped";
        }
        const auto c = r->counters.find(counter);
        // The scale converts units before rounding: us_per_load of 2500 with 1e-3 prints as
        // "2.50", for a column in milliseconds.
        return c == r->counters.end() ? "—" : figure(c->second * scale);
    }

    // A counter of the result under key as a number; NaN if it did not run
    // or has no such counter.
    double number(const std::string& key, const std::string& counter) {
        const BenchResult* r = take(key);
        // A skipped result counts as NaN too, so ratio() leaves its cell empty and goal() gives no
        // verdict on it.
        if (r == nullptr || !r->error.empty()) {
            return std::nan("");
        }
        const auto c = r->counters.find(counter);
        return c == r->counters.end() ? std::nan("") : c->second;
    }

    // A counter holding a time in units of `unit` seconds, as a time; a dash,
    // or why the result was skipped.
    std::string duration(const std::string& key, const std::string& counter, double unit) {
        const BenchResult* r = take(key);
        // The error has to be looked at before the number, since number() turns a skipped result
        // into NaN and the reason would be lost behind a dash.
        if (r != nullptr && !r->error.empty()) {
            return "skipped: " + r->error;
        }
        const double v = number(key, counter);
        return std::isnan(v) ? "—" : timeText(v * unit);
    }

    // The counter as a ratio, "2.10 ×" with what follows; empty if there is none.
    std::string ratio(const std::string& key, const std::string& counter = "ratio",
                      const std::string& against = "") {
        // The empty string keeps the unit and the words in against out of a cell that has no
        // figure to go with them.
        const double v = number(key, counter);
        return std::isnan(v) ? std::string() : figure(v) + " ×" + against;
    }

    // Why the result under key was skipped (it counts as shown), or nothing.
    std::string skipReason(const std::string& key) {
        const BenchResult* r = take(key);
        return r == nullptr ? std::string() : r->error;
    }

    // Tests for presence without marking anything, so a table that returns early leaves its
    // benchmarks to others(). Skipped benchmarks count as present, as they have an entry as well.
    bool any(const std::vector<std::string>& keys) const {
        return std::any_of(keys.begin(), keys.end(),
                           [this](const std::string& k) { return results.count(k) != 0; });
    }

    // The smallest cache the bytes fit in, on this machine.
    std::string fit(double bytes) const {
        // The first match is the smallest cache only because the list runs from small to large.
        // With an L1d of 32 KiB and an L2 of 1 MiB, 6400 bytes give "L1d" and 65536 give "L2". The
        // size is compared as it is, whether or not other CPUs share the cache.
        for (const CacheLevel& c : machine.caches) {
            if (bytes <= c.bytes) {
                return c.name;
            }
        }
        return "memory";
    }

    // The counter "bytes" of the result under key, or 0.
    double bytes(const std::string& key) const {
        // Looks the key up directly instead of through take(), so naming a working set in a
        // heading does not mark the benchmark as shown. Its row has to do that.
        const auto found = results.find(key);
        if (found == results.end()) {
            return 0;
        }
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
    void knobLayers();
    void captions();
    void jpeg();
    void skinAndScreen();
    void controls();
    void panel();
    void header();
    void others();

  private:
    // The arguments k of every "prefix/k" result, in numeric order.
    std::vector<int> indices(const std::string& prefix) const {
        std::vector<int> found;
        for (const auto& [key, result] : results) {
            // rfind from position 0 can match only at the start, so it is a plain prefix test. The
            // second test drops keys with further arguments: for "BM_FillRect/0/", the key
            // "BM_FillRect/0/2" yields 2, while a key with one more "/" is passed over.
            if (key.rfind(prefix, 0) == 0 && key.find('/', prefix.size()) == std::string::npos) {
                // std::stoi throws when no number follows the prefix, so the benchmarks asked for
                // here must have numeric arguments.
                found.push_back(std::stoi(key.substr(prefix.size())));
            }
        }
        // The map sorts its keys as text, where "10" comes before "2", so the numbers are put in
        // order here.
        std::sort(found.begin(), found.end());
        return found;
    }

    std::ostream& out;
    const BenchResults& results;
    const BenchMachine& machine;
    std::set<std::string> shown;
};

void Report::machineLine() {
    // The date takes 10 characters and the closing NUL, which the 16 bytes hold.
    char date[16] = "";
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
#ifdef _WIN32
    out << "Measured by `scripts/bench --win32` (the 32-bit Windows build";
    if (!machine.wineVersion.empty()) {
        out << " under Wine " << machine.wineVersion;
    }
    out << ") on ";
#else
    out << "Measured by `scripts/bench` on ";
#endif
    out << date << ": " << machine.cpuModel << ", " << machine.cpus << " CPUs at "
        << figure(machine.megahertz) << " MHz";
    // The first cache opens the parenthesis and the line after the loop closes it, so a machine
    // that lists no caches gets neither.
    for (std::size_t i = 0; i < machine.caches.size(); ++i) {
        const CacheLevel& c = machine.caches[i];
        out << (i == 0 ? " (" : ", ") << c.name << " " << bytesText(c.bytes)
            << (c.sharing == 1 ? " per CPU" : " shared by " + std::to_string(c.sharing));
    }
    out << (machine.caches.empty() ? "" : ")");
    if (machine.loadAverage >= 0) {
        out << ", load average " << figure(machine.loadAverage) << " at the start";
    }
    out << ". ";
    // Finds the benchmark whose ratio varied the most over the repetitions. If no result has a
    // spread above 0, widest stays empty and the sentence about repetitions is not used.
    double spread = 0;
    std::string widest;
    for (const auto& [key, result] : results) {
        if (result.ratioSpread > spread) {
            spread = result.ratioSpread;
            widest = key;
        }
    }
    if (machine.repetitions > 1 && !widest.empty()) {
        // The spread is kept as a fraction, so 0.023 is printed as 2.30 %.
        out << "Each figure is the median of " << machine.repetitions
            << " repetitions, whose ratios vary by at most " << figure(spread * 100)
            << " % (coefficient of variation, `" << widest << "`)";
    } else {
        out << "Each figure is from a single run";
    }
    out << ". Every ratio is against a baseline timed in the same run, as many times as the "
           "work: the rasterizer, JPEG, skin and present benchmarks time each block of calls "
           "after an untimed one that brings its memory into the caches, the others alternate "
           "work and baseline in the same iterations.\n\n";
}

// Every stage over the whole panel and over 256 x 256, where the pixels fit
// a smaller cache.
void Report::rasterizer() {
    // The rows come from the stages found in the results, so a further stage of BM_FillRect gets
    // its row without a change here. The copies, in contrast, are two fixed rows.
    const std::vector<int> stages = indices("BM_FillRect/0/");
    if (stages.empty() && !any({"BM_CopyPixels/0/0", "BM_CopyPixels/0/1"})) {
        return;
    }
    out << "Rasterizer, one call over the whole 680 × 420 panel (" << workingSet("BM_FillRect/0/0")
        << "; a copy with its source " << workingSet("BM_CopyPixels/0/0")
        << ") and over a 256 × 256 square (" << workingSet("BM_FillRect/256/0") << "; a copy "
        << workingSet("BM_CopyPixels/256/0")
        << "), against `memset` (fills) or `memcpy` (copies) of the same pixels:\n\n"
        << "| operation | panel ns/px | panel Mpx/s | panel ratio | 256 × 256 ns/px | 256 × 256 "
           "ratio |\n|---|---|---|---|---|---|\n";
    auto row = [this](const std::string& name, const std::string& panel,
                      const std::string& square) {
        // Each cell goes through value(), which marks both the panel and the square benchmark as
        // shown. One that did not run leaves dashes and the row keeps its six columns.
        out << "| " << name << " | " << value(panel, "ns_per_px") << " | "
            << value(panel, "Mpx_per_s") << " | " << value(panel, "ratio") << " | "
            << value(square, "ns_per_px") << " | " << value(square, "ratio") << " |\n";
    };
    for (int k : stages) {
        const std::string panel = "BM_FillRect/0/" + std::to_string(k);
        // at() finds the key because k was read from a key with this same prefix. The label that
        // the benchmark set names the row: "Blend" becomes `OpBlend`, and "none" the empty chain.
        const std::string label = results.at(panel).label;
        row("`fillRect`, " + (label == "none" ? std::string("empty chain") : "`Op" + label + "`"),
            panel, "BM_FillRect/256/" + std::to_string(k));
    }
    row("`copyPixels`, plain", "BM_CopyPixels/0/0", "BM_CopyPixels/256/0");
    row("`copyPixels`, `OpBlendSourceAlpha`", "BM_CopyPixels/0/1", "BM_CopyPixels/256/1");
    out << "\n";
}

void Report::callOverhead() {
    // Side 0 is the benchmarks' argument for the whole panel, and is printed as 680 × 420 below.
    const int sides[] = {8, 32, 256, 0};
    std::vector<std::string> keys;
    for (int side : sides) {
        keys.push_back("BM_FillRect/" + std::to_string(side) + "/0");
    }
    // The plain fills alone decide whether the table appears. If just the copies ran, those of
    // sides 8 and 32 are not taken here and end up in the last table.
    if (!any(keys)) {
        return;
    }
    out << "Per-call overhead against per-pixel cost (ns per pixel):\n\n"
        << "| size | fill, empty | fill, `OpBlend` | copy, plain | copy, `OpBlendSourceAlpha` "
           "|\n|---|---|---|---|---|\n";
    for (int side : sides) {
        const std::string s = std::to_string(side);
        // The last argument selects the column: for fills 0 is the empty chain and 1 `OpBlend`,
        // for copies 0 is plain and 1 `OpBlendSourceAlpha`. Sides 0 and 256 appear in the
        // rasterizer table too, which marks them a second time.
        out << "| " << (side == 0 ? "680 × 420" : s + " × " + s) << " | "
            << value("BM_FillRect/" + s + "/0", "ns_per_px") << " | "
            << value("BM_FillRect/" + s + "/1", "ns_per_px") << " | "
            << value("BM_CopyPixels/" + s + "/0", "ns_per_px") << " | "
            << value("BM_CopyPixels/" + s + "/1", "ns_per_px") << " |\n";
    }
    out << "\n";
}

void Report::rotationAndClipping() {
    if (any({"BM_DrawImageRotated"})) {
        out << "`drawImageRotated` turning a 40 × 40 knob layer under `OpBlendSourceAlpha` ("
            << workingSet("BM_DrawImageRotated")
            << "): " << value("BM_DrawImageRotated", "ns_per_px") << " ns/px, "
            << value("BM_DrawImageRotated", "ratio")
            << " × `memcpy` of the layer into its box.\n\n";
    }
    // One of the two is enough for the sentence, and the other then shows as a dash.
    if (any({"BM_ClipCost/0", "BM_ClipCost/1"})) {
        out << "Bounds checking in the per-pixel writer and reader (the chain path, which the "
               "fast paths bypass after clipping each run once) costs "
            << value("BM_ClipCost/0", "ratio") << " × with an empty chain and "
            << value("BM_ClipCost/1", "ratio") << " × under `OpBlend` (`BM_ClipCost`, the "
            << "whole panel, checked against unchecked access).\n\n";
    }
}

void Report::skinAndScreen() {
    // Pairs of a benchmark and the words for its row. The check below names the four entries by
    // index, so a fifth would need adding there as well.
    const char* presents[][2] = {
        {"BM_PresentSharedMemory", "an X window, MIT-SHM"},
        {"BM_PresentImageTransfer", "an X window, plain `XPutImage`"},
        {"BM_PresentBitBlt", "a Win32 window, `BitBlt`"},
        {"BM_PresentBitBltPumped", "a Win32 window, `BitBlt` and the message pump after it"}};
    if (!any({"BM_SkinLoad", presents[0][0], presents[1][0], presents[2][0], presents[3][0]})) {
        return;
    }
    out << "Skin and screen:\n\n| operation | time | ratio | goal |\n|---|---|---|---|\n";
    // The time is counted in microseconds and scaled to milliseconds. The goal allows 20 times the
    // `memset`, so a ratio of 18 is met and one of 21 is not.
    if (any({"BM_SkinLoad"})) {
        out << "| whole load-time initialisation (fonts, colours, every image, background) | "
            << value("BM_SkinLoad", "us_per_load", 1e-3) << " ms | "
            << value("BM_SkinLoad", "ratio") << " × a `memset` of the 680 × 420 background | "
            << goal(number("BM_SkinLoad", "ratio"), 20) << " |\n";
    }
    for (const auto& [key, how] : presents) {
        if (!any({key})) {
            continue;
        }
        out << "| present the whole panel to " << how << " | ";
        // skipReason() also marks the key, so a skipped present is explained in its own row and
        // does not come up again in the last table. The empty cells keep the four columns.
        if (const std::string why = skipReason(key); !why.empty()) {
            out << "skipped: " << why << " | | |\n";
        } else {
            out << value(key, "us_per_present") << " µs | " << value(key, "ratio")
                << " × `memcpy` of its " << bytesText(bytes(key)) << " | |\n";
        }
    }
    out << "\n";
}

// The knob's layers turned at the four angles the benchmark takes, in
// half-turns, and a whole knob redraw at each.
void Report::knobLayers() {
    // The benchmarks take an index into this list, not the angle itself: "BM_RotateLayer/2/0" is
    // the busy layer at 0.46 half-turns. The order must therefore agree with that of the
    // benchmark.
    const char* angles[] = {"0", "0.1", "0.46", "0.714"};
    const char* rows[][2] = {
        {"BM_RotateLayer/%d/0", "busy layer, empty chain"},
        {"BM_RotateLayer/%d/1", "busy layer, `OpBlend`"},
        {"BM_RotateKnobLayer/%d/0", "`knobRidgeImage`, `OpBlendSourceAlpha`"},
        {"BM_RotateKnobLayer/%d/1", "`knobPointerImage`, `OpBlendSourceAlpha`"},
        {"BM_KnobRedraw/%d", "whole knob redraw"},
    };
    // Puts the angle's index into the pattern: "BM_KnobRedraw/%d" with 3 gives "BM_KnobRedraw/3".
    // The pattern serves as a printf format, so each one in rows needs exactly one %d.
    auto key = [](const char* pattern, int angle) {
        char text[64];
        std::snprintf(text, sizeof text, pattern, angle);
        return std::string(text);
    };
    std::vector<std::string> keys;
    for (const auto& row : rows) {
        // The 4 here and in the loops below is the length of angles, as is the number of columns
        // in the separator line. They have to change together.
        for (int a = 0; a < 4; ++a) {
            keys.push_back(key(row[0], a));
        }
    }
    if (!any(keys)) {
        return;
    }
    out << "Turning knob layers: `drawImageRotated` of a 40 × 40 layer into a 40 × 40 box, a busy "
           "one whose every sample mixes four colours (`BM_RotateLayer`) and the knob's own "
           "(`BM_RotateKnobLayer`), and one knob redraw without the present (`BM_KnobRedraw`: the "
           "background from the panel picture, then the five layers with their operators, two of "
           "them turned), each against a `memcpy` of the same 40 × 40 × 4 bytes ("
        << bytesText(40 * 40 * 4) << ", in " << fit(40 * 40 * 4)
        << ") timed in the same iterations; ns per pixel of the box and the ratio, at each "
           "angle in half-turns:\n\n| operation |";
    for (const char* a : angles) {
        out << " at " << a << " |";
    }
    out << "\n|---|---|---|---|---|\n";
    for (const auto& [pattern, name] : rows) {
        // A row appears as soon as one of its four angles has a result, and the others are filled
        // with dashes.
        if (!any({key(pattern, 0), key(pattern, 1), key(pattern, 2), key(pattern, 3)})) {
            continue;
        }
        out << "| " << name << " |";
        for (int a = 0; a < 4; ++a) {
            const std::string k = key(pattern, a);
            // The text serves as the whole cell when there is no number, as a dash or "skipped".
            // With one, the ratio follows it, as in "0.512 ns/px, 2.10 ×".
            const std::string perPixel = value(k, "ns_per_px");
            const bool measured = !std::isnan(number(k, "ns_per_px"));
            out << " " << (measured ? perPixel + " ns/px, " + ratio(k) : perPixel) << " |";
        }
        out << "\n";
    }
    out << "\n";
}

void Report::captions() {
    // The prefix ends before the last argument, which is 0 for the text alone and 1 for the text
    // with its shadow. "BM_DrawTextCaptions/1/1" is thus `smallFont` with the shadow.
    const char* fonts[][2] = {{"BM_DrawTextCaptions/0/", "`defaultFont`"},
                              {"BM_DrawTextCaptions/1/", "`smallFont`"}};
    std::vector<std::string> keys;
    for (const auto& [prefix, font] : fonts) {
        for (const char* shadow : {"0", "1"}) {
            keys.push_back(prefix + std::string(shadow));
        }
    }
    if (!any(keys)) {
        return;
    }
    out << "`drawText` of panel captions and value texts (`BM_DrawTextCaptions`: 13 texts of 6 "
           "to 20 characters, each into a caption row of 82 × 12 as a label draws it), against a "
           "`memcpy` of each text's rectangle (its width by the font's height, row by row between "
           "two frames of the panel's size) in the same run:\n\n"
        << "| font | per caption | ratio | with the shadow drawn first | ratio |\n"
        << "|---|---|---|---|---|\n";
    for (const auto& [prefix, font] : fonts) {
        const std::string plain = prefix + std::string("0");
        const std::string shadowed = prefix + std::string("1");
        if (!any({plain, shadowed})) {
            continue;
        }
        // The counter is in nanoseconds, so 1e-9 brings it to seconds and timeText() picks the
        // unit. A skipped variant shows its reason in the time cell and leaves the ratio empty.
        out << "| " << font << " | " << duration(plain, "ns_per_caption", 1e-9) << " | "
            << ratio(plain, "ratio", " memcpy") << " | "
            << duration(shadowed, "ns_per_caption", 1e-9) << " | "
            << ratio(shadowed, "ratio", " memcpy") << " |\n";
    }
    out << "\n";
}

void Report::jpeg() {
    const char* images[][2] = {
        {"BM_JpegWideTexture", "the module's wide texture (`wideTexture`)"},
        {"BM_JpegTallTexture", "the module's tall texture (`tallTexture`)"},
        {"BM_JpegPhoto1024x768", "a synthetic photo-like picture"},
    };
    // A single picture with a result is enough for the table, and the loop passes over those
    // without one.
    if (!any({images[0][0], images[1][0], images[2][0]})) {
        return;
    }
    out << "JPEG, `decodeJpeg` against libjpeg-turbo (float IDCT, no fancy upsampling, the same "
           "output format) on the same files in the same run:\n\n"
        << "| image | vorn Mpx/s | libjpeg-turbo Mpx/s | time ratio (vorn ÷ libjpeg-turbo) |\n"
        << "|---|---|---|---|\n";
    for (const auto& [key, what] : images) {
        if (!any({key})) {
            continue;
        }
        // A skipped picture may have no width and height to print, so its row gives the reason
        // instead, with empty cells up to the fourth column.
        if (const std::string why = skipReason(key); !why.empty()) {
            out << "| " << what << " | skipped: " << why << " | | |\n";
        } else {
            out << "| " << what << ", " << value(key, "width") << " × " << value(key, "height")
                << " | " << value(key, "ours_Mpx_per_s") << " | " << value(key, "libjpeg_Mpx_per_s")
                << " | " << value(key, "ratio") << " |\n";
        }
    }
    out << "\n";
}

// Each control's pass into memory, with its goal where there is one, and the
// same pass presenting to an X window.
void Report::controls() {
    // One row of the table. The key is that of the pass into memory, and the pass to a window has
    // the same name with realWindowBinding added.
    struct Control {
        const char* key;
        const char* what;
        double goal; // of the pass into memory, 0 for none
    };
    // The byte counts in the texts are width × height × 4, as in 82 × 22 × 4 = 7216. They are
    // written out by hand, so a control that changes size needs its text changed too.
    const Control rows[] = {
        {"BM_KnobPass",
         "editor knob, 40 × 40 (6400 bytes): background and five layers, two turning", 50},
        {"BM_SliderPass",
         "parameter slider, 80 × 12 (3840 bytes), its bar moving by a fraction of "
         "a pixel",
         0},
        {"BM_PushButtonPass", "page tab push button, 82 × 22 (7216 bytes), going in or out", 0},
    };
    std::vector<std::string> keys;
    for (const Control& c : rows) {
        keys.push_back(c.key);
        // The window variants count as well, so the table appears even when they alone were run.
        keys.push_back(c.key + realWindowBinding);
    }
    if (!any(keys)) {
        return;
    }
    out << "Controls, one pass of a drag as the panel runs it — set the value, redraw the "
           "control, present its rectangle — into the editor's screen canvas over plain memory "
           "(`BM_KnobPass`, `BM_SliderPass`, `BM_PushButtonPass`) and to "
        << realWindowName << " through " << realWindowPresent << " (the `…" << realWindowBinding
        << "` variants, skipped without one), each against a `memcpy` of the control's own "
           "pixels timed in the same iterations:\n\n"
        << "| control | pass | ratio | goal | pass with the present to " << realWindowName
        << " | ratio |\n"
        << "|---|---|---|---|---|---|\n";
    for (const Control& c : rows) {
        const std::string onWindow = c.key + realWindowBinding;
        if (!any({c.key, onWindow})) {
            continue;
        }
        // The goal is judged on the pass into memory, and the pass with the present has no goal
        // column. A limit of 0 leaves the cell empty, where goal() would print a limit of 0 ×.
        out << "| " << c.what << " | " << duration(c.key, "us_per_pass", 1e-6) << " | "
            << ratio(c.key, "ratio", " memcpy") << " | "
            << (c.goal > 0 ? goal(number(c.key, "ratio"), c.goal) : "") << " | "
            << duration(onWindow, "us_per_pass", 1e-6) << " | "
            << ratio(onWindow, "ratio", " memcpy") << " |\n";
    }
    out << "\n";
}

void Report::panel() {
    const std::string switchOnWindow = "BM_PanelPageSwitch" + realWindowBinding;
    if (!any({"BM_PanelFirstPaint", "BM_PanelPageSwitch", switchOnWindow, "BM_PanelOpen"})) {
        return;
    }
    // 680 × 420 × 4 is 1142400 bytes, printed as 1.09 MiB. It is a double because bytesText() and
    // fit() take one.
    const double frame = 680 * 420 * 4;
    out << "The panel (`BM_PanelFirstPaint`, `BM_PanelPageSwitch`, `" << switchOnWindow
        << "`, `BM_PanelOpen`), against a `memcpy` of the 680 × 420 × 4-byte frame ("
        << bytesText(frame) << ", in " << fit(frame)
        << ") interleaved in the same run; the editor talks to a quiet synthesizer of the "
           "benchmark's own, which answers at once and keeps no log:\n\n"
        << "| operation | time | ratio | goal |\n|---|---|---|---|\n";
    // A row of a benchmark that ran; limit 0 for one without a goal.
    auto row = [this](const std::string& key, const std::string& what, const std::string& time,
                      double unit, double limit) {
        // Leaving the row out here lets the calls below stand without a check of their own,
        // whichever of the benchmarks were selected.
        if (!any({key})) {
            return;
        }
        out << "| " << what << " | " << duration(key, time, unit) << " | "
            << ratio(key, "ratio", " memcpy") << " | "
            << (limit > 0 ? goal(number(key, "ratio"), limit) : "") << " |\n";
    };
    // The last two arguments are the counter's unit in seconds and the limit. A first paint may
    // take up to 8 times the copy, a headless page switch up to 3.
    row("BM_PanelFirstPaint",
        "first paint: every view drawn into the screen canvas, before presenting", "us_per_paint",
        1e-6, 8);
    row("BM_PanelPageSwitch",
        "page switch: hide, show, repaint and present the page and its two tabs, headless window",
        "us_per_switch", 1e-6, 3);
    // On a real window the switch is reported without a goal, hence the limit of 0.
    row(switchOnWindow,
        std::string("the same page switch on ") + realWindowName + " (" + realWindowPresent + ")",
        "us_per_switch", 1e-6, 0);
    // This row does not fit the helper: its text contains the number of views, and its ratio is
    // the counter "ratio_to_paint", measured against a first paint and not against the copy.
    if (any({"BM_PanelOpen"})) {
        const double views = number("BM_PanelOpen", "views");
        // Without the counter the text reads "the views built and bound", so the sentence still
        // holds when the benchmark was skipped.
        out << "| `open` as a whole: root, window and canvas, "
            << (std::isnan(views) ? std::string("the") : figure(views))
            << " views built and bound, the first idle's paint | "
            << duration("BM_PanelOpen", "ms_per_open", 1e-3) << " | "
            << ratio("BM_PanelOpen", "ratio_to_paint",
                     " a first paint timed in the same iterations")
            << " | |\n";
    }
    out << "\n";
}

// The idle that finds nothing changed, the toolkit's parts of it timed alone
// after it, and opening the program list.
void Report::header() {
    if (!any({"BM_IdleUnchanged", "BM_OpenProgramList"})) {
        return;
    }
    const std::string idle = "BM_IdleUnchanged";
    const double frame = 680 * 420 * 4;
    out << "The header (`BM_IdleUnchanged`, `BM_OpenProgramList`) on the headless window, "
           "against a `memcpy` of the 680 × 420 × 4-byte frame ("
        << bytesText(frame) << ", in " << fit(frame)
        << ") interleaved in the same run; a counting synthesizer of the benchmark's own answers "
           "at once. The parts of the idle are timed alone after it, each divided by the same "
           "`memcpy`'s time:\n\n"
        << "| operation | what it did | time | ratio | goal |\n|---|---|---|---|---|\n";
    if (any({idle})) {
        // Both numbers are NaN for a skipped idle. The ratio's goal and the count of calls then
        // appear without a verdict.
        const double calls = number(idle, "calls_per_idle");
        const double idleRatio = number(idle, "ratio");
        // Two goals share the last cell: at most 0.01 of the copy's time, and exactly 3
        // synthesizer calls. The count is compared for equality, so 2 calls fail it just as 4 do.
        out << "| an idle with nothing changed | " << value(idle, "calls_per_idle")
            << " synthesizer calls, " << value(idle, "presents") << " presents | "
            << duration(idle, "ns_per_idle", 1e-9) << " | " << ratio(idle, "ratio", " memcpy")
            << " | " << goal(idleRatio, 0.01) << "; exactly 3 synthesizer calls"
            << (std::isnan(calls) ? std::string() : met(calls == 3)) << " |\n";
        // The copy's time per idle, from the idle's time and ratio.
        const double copyNs = number(idle, "ns_per_idle") / idleRatio;
        // These parts are counters of the idle benchmark itself, not benchmarks of their own, so
        // they have no ratio. It is worked out from the copy's time: an idle of 100 ns at a ratio
        // of 0.002 means a copy of 50000 ns.
        const char* parts[][2] = {
            {"ns_per_tree_walk", "of which the root's `update`, repeated with no view marked"},
            {"ns_per_search", "the root's search of every view for dirty ones, as the first "
                              "idle after any mark runs it (here a hidden page's mark: nothing "
                              "drawn)"},
        };
        for (const auto& [counter, what] : parts) {
            const double ns = number(idle, counter);
            // A counter that was not recorded drops its row, and a skipped idle drops both.
            if (std::isnan(ns)) {
                continue;
            }
            // With a copy of 50000 ns, a part that takes 25 ns prints as "0.000500 ×". If the
            // copy's time is unknown, the part's own time is still shown.
            out << "| " << what << " | | " << timeText(ns * 1e-9) << " | "
                << (std::isnan(copyNs) ? "" : figure(ns / copyNs) + " ×") << " | |\n";
        }
    }
    const std::string list = "BM_OpenProgramList";
    // Stands apart from the idle, so either row can appear without the other under the shared
    // heading. Its goal is at most 4 times the copy.
    if (any({list})) {
        out << "| opening the program list: 128 labels built, the list painted and presented | "
            << value(list, "presented_px") << " pixels presented | "
            << duration(list, "us_per_open", 1e-6) << " | " << ratio(list, "ratio", " memcpy")
            << " | " << goal(number(list, "ratio"), 4) << " |\n";
    }
    out << "\n";
}

void Report::others() {
    std::vector<std::string> rest;
    for (const auto& [key, result] : results) {
        // What counts is whether a table took the key, not whether it has a known name. A
        // benchmark these tables know but did not take, such as one with an unlisted argument, is
        // therefore printed here.
        if (shown.count(key) == 0) {
            rest.push_back(key);
        }
    }
    if (rest.empty()) {
        return;
    }
    out << "Other benchmarks:\n\n| benchmark | label | time per iteration | counters |\n"
        << "|---|---|---|---|\n";
    for (const std::string& key : rest) {
        const BenchResult& r = results.at(key);
        out << "| `" << key << "` | " << r.label << " | ";
        if (!r.error.empty()) {
            // The reason takes the place of the time, and the counters' cell stays empty. A
            // skipped benchmark never had its time set, so printing it would show 0 ns.
            out << "skipped: " << r.error << " | |\n";
            continue;
        }
        out << timeText(r.secondsPerIteration) << " | ";
        // Empty before the first counter and a comma after it, so the list has no comma at either
        // end. The counters follow in the order of their names, as the map keeps them.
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
    // The report lives for this one call and begins with nothing marked as shown, so each call
    // prints the complete section. The tables may change places among themselves, but others() has
    // to stay last.
    Report report(out, results, machine);
    report.machineLine();
    report.rasterizer();
    report.callOverhead();
    report.rotationAndClipping();
    report.knobLayers();
    report.captions();
    report.jpeg();
    report.skinAndScreen();
    report.controls();
    report.panel();
    report.header();
    report.others();
}
