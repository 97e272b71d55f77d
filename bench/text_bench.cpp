// drawText of panel captions against a memcpy of the same text rectangles,
// interleaved in the same run: "ratio" is the text's time over the copy's.
// A caption is drawn as the labels draw it: into a caption row's box, with
// or without the black shadow one pixel down and right drawn first. The copy
// moves each caption's text rectangle (its text width by the font's height)
// row by row between two frames of the panel's size, as a blit of that
// rectangle would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/font.h"
#include "draw/text.h"

namespace {

constexpr int frameWidth = 680;
constexpr int frameHeight = 420;
// The caption row a label draws into.
constexpr int boxWidth = 82;
constexpr int boxHeight = 12;

using Clock = std::chrono::steady_clock;

// Captions and value texts of the lengths the panel shows, 6 to 20 characters.
const char* const captions[] = {
    "waveform",
    "pulsewidth",
    "oscillator mod",
    "detune env.A",
    "coarse tune",
    "filter trigger",
    "inp.frequency",
    "resonance",
    "12.5 %",
    "1720 Hz",
    "shaper filter",
    "glide rate",
    "osc.A > filter env.B",
};
constexpr int captionCount = static_cast<int>(std::size(captions));

struct Placed {
    const char* text;
    int x;
    int y;
    int width; // the text rectangle's
};

// Every caption in a row of boxes down the frame, like a page's caption rows.
std::vector<Placed> placeCaptions(const Font* font) {
    std::vector<Placed> placed;
    for (int i = 0; i < captionCount; ++i) {
        const int x = 8 + (i % 7) * (boxWidth + 12);
        const int y = 20 + (i / 7) * 60;
        placed.push_back({captions[i], x, y, textWidth(captions[i], font)});
    }
    return placed;
}

std::vector<std::uint32_t> panelLike() {
    std::vector<std::uint32_t> v(static_cast<std::size_t>(frameWidth) * frameHeight);
    std::uint32_t s = 12345;
    for (std::uint32_t& p : v) {
        s = s * 1103515245u + 12345u;
        // Dark greys with a little noise, the top byte clear.
        p = 0x00333333u + ((s >> 16) & 0x00070707u);
    }
    return v;
}

// range(0): 0 the default font, 1 the small one; range(1): 1 with the shadow.
void BM_DrawTextCaptions(benchmark::State& state) {
    const Font* font = state.range(0) == 0 ? &defaultFont : &smallFont;
    const bool shadow = state.range(1) == 1;
    const int h = fontHeight(font);
    const std::vector<Placed> placed = placeCaptions(font);
    std::vector<std::uint32_t> frame = panelLike();
    const std::vector<std::uint32_t> source = panelLike();
    std::vector<std::uint32_t> target(source.size());
    MemoryCanvas canvas(frameWidth, frameHeight, frame.data());
    canvas.beginDraw();
    constexpr Color ink = 0x00929292;
    // Enough captions per timed block for the clock.
    constexpr int reps = 64;

    double textNs = 0;
    double copyNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int r = 0; r < reps; ++r) {
            for (const Placed& p : placed) {
                const int x1 = p.x + boxWidth - 1;
                const int y1 = p.y + boxHeight - 1;
                if (shadow) {
                    drawText(canvas, p.x + 1, p.y + 2, x1, y1, p.text, font, 0, 0x00000000);
                }
                drawText(canvas, p.x, p.y + 1, x1, y1, p.text, font, 0, ink);
            }
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int r = 0; r < reps; ++r) {
            for (const Placed& p : placed) {
                for (int row = 0; row < h; ++row) {
                    const std::size_t at =
                        static_cast<std::size_t>(p.y + 1 + row) * frameWidth + p.x;
                    std::memcpy(target.data() + at, source.data() + at,
                                static_cast<std::size_t>(p.width) * 4);
                }
            }
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        textNs += ns;
        copyNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(ns * 1e-9);
    }
    const double calls = static_cast<double>(state.iterations()) * reps * captionCount;
    state.counters["ns_per_caption"] = textNs / calls;
    state.counters["ratio"] = textNs / copyNs;
    state.SetLabel(std::string(state.range(0) == 0 ? "default font" : "small font") +
                   (shadow ? ", with shadow" : ", no shadow"));
}
BENCHMARK(BM_DrawTextCaptions)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime();

} // namespace
