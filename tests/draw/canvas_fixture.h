// Helpers shared by the canvas tests: a canvas over a buffer with guard
// pixels around it, and a writer that records every pixel it is handed.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/canvas.h"

// A memory canvas whose pixels sit between two guard blocks, so a write
// outside the canvas shows up as a changed guard.
class GuardedCanvas {
  public:
    static constexpr int guardMargin = 64;
    static constexpr std::uint32_t guardValue = 0x5A5A5A5Au;

    GuardedCanvas(int w, int h, std::uint32_t fill = 0)
        : store(static_cast<std::size_t>(w * h + 2 * guardMargin), guardValue),
          canvas(w, h, data()), w(w), h(h) {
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
