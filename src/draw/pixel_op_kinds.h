// Every stage kind of the pixel-operator chain, spelt out once. The enum, the
// chain's stage functions, the run loops' dispatch and the vector kernels'
// roster are generated from this list, so no kind can be known to one of them
// and missing from another.
#pragma once

// The loop a run of pixels takes under one stage (pixel_runs.cpp).
enum RunLoop : int {
    RunChain,    // no loop of its own: every pixel goes through the chain
    RunDirect,   // no stage at all: the run is stored as it is
    RunPerPixel, // the stage's arithmetic inline, pixel by pixel
    RunVector,   // four adjacent pixels at a time with SSE2, single pixels at the ends
    RunFill,     // one colour gives one result whatever the destination: a plain fill
    RunCells,    // the checker's cells, each a plain fill or copy
};
inline constexpr int runLoopCount = RunCells + 1;

// X(enumerator, value, reads the destination, loop for a run of one colour,
//   loop for a run read from an array, a source pixel whose top byte is 0
//   leaves the destination as it was).
// A kind with RunChain in a column is a decision, not an omission: a test
// draws every kind and checks that each run takes the loop named here.
// RunFill needs a stage that neither reads the destination nor looks at the
// coordinates; RunVector needs a kernel in pixel_simd.h. The last column
// lets a sampler skip clear source pixels; a test checks it for every kind.
#define VORN_PIXEL_OP_KINDS(X)                                                                     \
    X(OpBlend, 1, true, RunVector, RunVector, false)                                               \
    X(OpAnd, 2, true, RunVector, RunVector, false)                                                 \
    X(OpOr, 3, true, RunVector, RunVector, false)                                                  \
    X(OpXor, 4, true, RunVector, RunVector, false)                                                 \
    X(OpAddBiased, 5, true, RunVector, RunVector, false)                                           \
    X(OpSubtractBiased, 6, true, RunVector, RunVector, false)                                      \
    X(OpAddBiasedDouble, 7, true, RunVector, RunVector, false)                                     \
    X(OpMultiply, 8, true, RunVector, RunVector, false)                                            \
    X(OpChecker, 9, false, RunCells, RunCells, false)                                              \
    X(OpGammaMap, 10, false, RunFill, RunPerPixel, false)                                          \
    X(OpWriteAlpha, 12, true, RunVector, RunVector, false)                                         \
    X(OpBlendSourceAlpha, 13, true, RunVector, RunVector, true)                                    \
    X(OpBlendDestAlpha, 14, true, RunVector, RunVector, false)                                     \
    X(OpColorKey, 15, false, RunFill, RunVector, false)

// Values 0 and 11 and everything above 15 add no stage.
enum PixelOpKind : int {
    OpNone = 0,
#define VORN_ENUMERATOR(kind, value, reads, colorRun, sourceRun, clearKeeps) kind = value,
    VORN_PIXEL_OP_KINDS(VORN_ENUMERATOR)
#undef VORN_ENUMERATOR
};

namespace pixel_ops {

// Every kind that adds a stage, in order of value.
inline constexpr PixelOpKind allKinds[] = {
#define VORN_KIND(kind, value, reads, colorRun, sourceRun, clearKeeps) kind,
    VORN_PIXEL_OP_KINDS(VORN_KIND)
#undef VORN_KIND
};

// A kind's entry in the list; a value the list does not name adds no stage.
struct KindEntry {
    bool addsStage;
    bool readsDestination;
    RunLoop colorRun;
    RunLoop sourceRun;
    bool clearSourceKeepsDestination;
};

constexpr KindEntry entryOf(int kind) {
    switch (kind) {
#define VORN_ENTRY(kind, value, reads, colorRun, sourceRun, clearKeeps)                            \
    case kind:                                                                                     \
        return {true, reads, colorRun, sourceRun, clearKeeps};
        VORN_PIXEL_OP_KINDS(VORN_ENTRY)
#undef VORN_ENTRY
    default:
        return {false, false, RunChain, RunChain, false};
    }
}

// Whether pushOp(kind, ...) adds a stage: only for the listed kinds.
constexpr bool addsStage(int kind) {
    return entryOf(kind).addsStage;
}
constexpr bool readsDestination(PixelOpKind k) {
    return entryOf(k).readsDestination;
}
constexpr RunLoop colorRunLoop(PixelOpKind k) {
    return entryOf(k).colorRun;
}
constexpr RunLoop sourceRunLoop(PixelOpKind k) {
    return entryOf(k).sourceRun;
}
constexpr bool clearSourceKeepsDestination(PixelOpKind k) {
    return entryOf(k).clearSourceKeepsDestination;
}

} // namespace pixel_ops
