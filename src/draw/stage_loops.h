// The loops that write pixels under no stage or one stage of the chain, over
// plain memory: one table, made from the kind list, that every fast path
// (runs of pixels, masked rows, the knob's copied layers) takes its loop
// from. Each loop computes exactly what the chain would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/pixel_op_kinds.h"

// A run already clipped to the canvas: n pixels from p, `step` apart in
// memory, the first at (x, y), each moving by (dx, dy).
struct DirectRun {
    std::uint32_t* p;
    std::ptrdiff_t step;
    std::int64_t n;
    std::int32_t x;
    std::int32_t y;
    int dx;
    int dy;
    std::int64_t first; // index of the first pixel kept by the clip
};

// Groups of four pixels [lo, hi) of a row, counted from `row`, whose source
// lies `at` pixels further into the source than the row's first pixel.
struct GroupSpan {
    std::uint32_t* row;
    std::ptrdiff_t at;
    int lo;
    int hi;
};

struct StageLoops {
    // A run of one colour (src unused) or read forward from src; the stage's
    // parameter and the canvas's gamma table.
    using Run = void (*)(const DirectRun& run, const std::uint32_t* src, std::uint32_t colour,
                         std::uint32_t param, const std::uint8_t* gamma);
    // The pixels of a row (from p, n of them, `room` pixels of memory from p
    // on) whose bit is set in `drawn`, from src; the others keep theirs.
    using MaskedRow = void (*)(std::uint32_t* p, const std::uint32_t* src, int n, int room,
                               std::uint64_t drawn, std::uint32_t param);
    // The spans of some rows, each from its place in src.
    using Spans = void (*)(const GroupSpan* spans, int count, const std::uint32_t* src,
                           std::uint32_t param);
    // One pixel of a kind that looks at nothing but s, d and its parameter.
    using OnePixel = std::uint32_t (*)(std::uint32_t s, std::uint32_t d, std::uint32_t param);
    // The same for four pixels at once, in place: s[k] over d[k], each array
    // 16-byte aligned.
    using FourPixels = void (*)(std::uint32_t* s, const std::uint32_t* d, std::uint32_t param);

    // Which loop each kind of run takes: RunChain where the list gives none,
    // and then the run is null.
    RunLoop colourLoop;
    RunLoop sourceLoop;
    Run colourRun;
    Run sourceRun;
    // The vector kinds' and no stage's; null for the others.
    MaskedRow maskedRow;
    Spans spans;
    OnePixel onePixel;
    // The vector kinds' only: under no stage there is nothing to apply.
    FourPixels fourPixels;
};

// The loops of a stage kind. A kind that adds no stage has the loops of no
// stage at all: runs are plain fills and copies.
const StageLoops& stageLoopsOf(int kind);
