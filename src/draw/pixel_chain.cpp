// The operator chain: passing a pixel from stage to stage and managing the
// list of stages.
#include "draw/pixel_math.h"

// Walks one pixel along the linked stages by recursion: each stage computes a colour and calls
// back here, and sink.current tells which stage comes next. With current null the walk starts at
// head, and past the last stage the writer gets the pixel. Callers set x, y and colour first.
void passPixelOn(PixelSink& sink) {
    PixelOp* next = sink.current != nullptr ? sink.current->next : sink.head;
    sink.current = next;
    if (next != nullptr) {
        sink.param = next->param;
        next->apply(sink);
    } else {
        sink.writer(sink);
    }
    // Reset even when a stage dropped the pixel; otherwise the next pixel would start after that
    // stage instead of at head.
    sink.current = nullptr;
}

namespace {

// One chain stage: computes its result, passes the pixel on, and puts back the
// colour it found so a run that sets its colour once sees it again next pixel.
template <PixelOpKind K> void applyStage(PixelSink& sink) {
    const std::uint32_t incoming = sink.colour;
    const std::uint32_t dest = pixel_ops::readsDestination(K) ? sink.reader(sink) : 0;
    std::uint32_t result;
    if (!pixel_math::stage<K>(incoming, dest, sink.param, sink.x, sink.y, sink.gammaTable,
                              result)) {
        // Dropped: the writer is never reached, and sink.colour still holds the incoming colour.
        return;
    }
    sink.colour = result;
    passPixelOn(sink);
    sink.colour = incoming;
}

PixelOpApply applyFor(int kind) {
    switch (kind) {
#define VORN_APPLY(kind, value, reads, colorRun, sourceRun, clearKeeps)                            \
    case kind:                                                                                     \
        return applyStage<kind>;
        VORN_PIXEL_OP_KINDS(VORN_APPLY)
#undef VORN_APPLY
    default:
        return nullptr;
    }
}

} // namespace

// Appends at the tail, so stages run in the order pushed. Unlisted kinds, such as 0 or 11, change
// nothing.
void Canvas::pushOp(int kind, std::uint32_t param) {
    const PixelOpApply apply = applyFor(kind);
    if (apply == nullptr) {
        return;
    }
    PixelOp* node = spareOps;
    if (node != nullptr) {
        spareOps = node->next;
        *node = PixelOp{param, apply, nullptr, static_cast<PixelOpKind>(kind)};
    } else {
        node = new PixelOp{param, apply, nullptr, static_cast<PixelOpKind>(kind)};
    }
    PixelOp** link = &sink.head;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = node;
}

// An unlisted kind still empties the chain, so pixels then reach the writer unchanged.
void Canvas::setOp(int kind, std::uint32_t param) {
    freeChain();
    pushOp(kind, param);
}

void Canvas::popOp() {
    if (sink.head == nullptr) {
        return;
    }
    // Stops at the link to the last node, which is head itself when there is one stage.
    PixelOp** link = &sink.head;
    while ((*link)->next != nullptr) {
        link = &(*link)->next;
    }
    (*link)->next = spareOps;
    spareOps = *link;
    *link = nullptr;
}

// Nodes move to the spare list for pushOp to reuse; nothing is deleted here.
void Canvas::freeChain() {
    while (sink.head != nullptr) {
        PixelOp* next = sink.head->next;
        sink.head->next = spareOps;
        spareOps = sink.head;
        sink.head = next;
    }
    sink.current = nullptr;
}

// Deletes only spare nodes; stages still in the chain need freeChain first.
void Canvas::freeSpareOps() {
    while (spareOps != nullptr) {
        PixelOp* next = spareOps->next;
        delete spareOps;
        spareOps = next;
    }
}
