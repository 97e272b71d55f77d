// Runs of pixels: the path every line, rectangle, copy and gradient row takes
// into the canvas. A run behaves exactly like passing its pixels one by one
// through the chain; while the memory writer is bound it is first clipped to
// the canvas and, with no stage or one stage, written by a direct loop.
#pragma once

#include <cstdint>

#include "draw/canvas.h"
#include "draw/stage_loops.h"

// n pixels of one colour from (x, y), each step moving by (dx, dy), which is
// (±1, 0) or (0, ±1).
void emitColorRun(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, int dy, std::int64_t n,
                  Color colour);

// Rows y0..y1, each from x0 to x1, in one colour: the filled rectangle.
void emitColorRect(Canvas& canvas, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1, Color colour);

// n pixels along row y from x, moving by dx (±1) per pixel, their colours
// read forward from src at the moment each pixel is drawn.
void emitSourceRun(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, const std::uint32_t* src,
                   std::int64_t n);

// `rows` source runs of n pixels: run k lies on row y + k * dy (dy is ±1) and
// takes its colours from src + k * srcStride, as a block copy draws them.
void emitSourceRows(Canvas& canvas, std::int32_t x, std::int32_t y, int dx, int dy,
                    const std::uint32_t* src, std::int64_t srcStride, std::int64_t n,
                    std::int64_t rows);

// Narrows the rows first..last to those inside the canvas when the fast path
// applies; rows outside would draw nothing anyway.
void clipRows(const Canvas& canvas, std::int64_t& first, std::int64_t& last);

// Whether runs on this canvas are clipped and may skip the per-pixel chain.
bool runsTakeFastPath(const Canvas& canvas);

// The loops of the chain when it is empty or a single listed stage; null
// when every pixel must go through the chain, as through a stage of some
// other kind, whose apply function the loops do not know.
const StageLoops* loopsOfChain(const PixelSink& sink);

// Rows of up to 64 pixels of which only some are drawn, as the rotated blit
// produces them. The loop is chosen once, so the chain must not change while
// the writer is in use; each row behaves like an emitSourceRun of each of its
// runs of drawn pixels. Under no stage or one stage with a vector kernel the
// row is written four pixels at a time, the pixels not drawn keeping what
// they hold.
class MaskedRowWriter {
  public:
    explicit MaskedRowWriter(Canvas& canvas);

    // Pixels x .. x + n - 1 of row y (n <= 64) take their colours from src;
    // pixel i is drawn when bit i of `drawn` is set. src must hold n + 3
    // colours: the last three may be read, but are never drawn.
    void write(std::int32_t x, std::int32_t y, const std::uint32_t* src, int n,
               std::uint64_t drawn);

  private:
    Canvas& canvas;
    StageLoops::MaskedRow vectorRow = nullptr; // null: run by run through emitSourceRun
    RunLoop loop = RunChain;
};
