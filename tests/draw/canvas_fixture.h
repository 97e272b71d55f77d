// Helpers shared by the canvas tests: a seeded generator, canvases over
// buffers with guard pixels around them (rows top-down and bottom-up), and a
// writer that records every pixel it is handed.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/canvas.h"

// A small seeded generator, the same on every target.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Whole, eighth or arbitrary fractional positions.
    float coord(int lo, int hi) {
        const float whole = static_cast<float>(range(lo, hi));
        switch (below(3)) {
        case 0:
            return whole;
        case 1:
            return whole + static_cast<float>(below(8)) / 8.0f;
        default:
            return whole + static_cast<float>(next() & 0xFFFF) / 65536.0f;
        }
    }

  private:
    std::uint64_t state;
};

// A memory canvas whose pixels sit between two guard blocks, so a write
// outside the canvas shows up as a changed guard.
class GuardedCanvas {
  public:
    static constexpr int guardMargin = 64;
    static constexpr std::uint32_t guardValue = 0x5A5A5A5Au;

    GuardedCanvas(int w, int h, std::uint32_t fill = 0)
        : store(static_cast<std::size_t>(w * h + 2 * guardMargin), guardValue), canvas(w, h, data()), w(w), h(h) {
        for (int i = 0; i < w * h; ++i) {
            data()[i] = fill;
        }
        canvas.beginDraw();
    }

    std::uint32_t* data() { return store.data() + guardMargin; }
    std::uint32_t at(int x, int y) { return data()[y * w + x]; }
    std::vector<std::uint32_t> pixels() { return {data(), data() + w * h}; }
    bool guardsIntact() const {
        for (int i = 0; i < guardMargin; ++i) {
            if (store[i] != guardValue || store[store.size() - 1 - i] != guardValue) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::uint32_t> store;
    MemoryCanvas canvas;
    int w;
    int h;
};

// Rows bottom-up in memory, as in a device-independent bitmap, with guard
// pixels before and after; pixel (x, y) starts as initial[y * w + x].
class BottomUpCanvas : public Canvas {
  public:
    BottomUpCanvas(int w, int h, const std::vector<std::uint32_t>& initial)
        : store(static_cast<std::size_t>(w * h + 2 * GuardedCanvas::guardMargin), GuardedCanvas::guardValue) {
        width = w;
        height = h;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                *address(x, y) = initial[y * w + x];
            }
        }
    }
    int beginDraw() override {
        bindMemoryAccess(address(0, 0), -width);
        return 0;
    }

    std::uint32_t* address(int x, int y) {
        return store.data() + GuardedCanvas::guardMargin + (height - 1 - y) * width + x;
    }
    bool guardsIntact() const {
        for (int i = 0; i < GuardedCanvas::guardMargin; ++i) {
            if (store[i] != GuardedCanvas::guardValue || store[store.size() - 1 - i] != GuardedCanvas::guardValue) {
                return false;
            }
        }
        return true;
    }

  private:
    std::vector<std::uint32_t> store;
};

struct RecordedPixel {
    int x;
    int y;
    std::uint32_t colour;
    bool operator==(const RecordedPixel&) const = default;
};

// Binds a writer that appends each pixel to `pixels` and a reader that returns
// `destination`, on a canvas of any size.
class RecordingCanvas : public Canvas {
  public:
    RecordingCanvas() {
        width = 1 << 20;
        height = 1 << 20;
        active = this;
        bindPixelAccess(record, read);
    }
    ~RecordingCanvas() override { active = nullptr; }

    std::vector<RecordedPixel> pixels;
    std::uint32_t destination = 0;

  private:
    static void record(PixelSink& s) { active->pixels.push_back({s.x, s.y, s.colour}); }
    static std::uint32_t read(PixelSink&) { return active->destination; }
    static inline RecordingCanvas* active = nullptr;
};
