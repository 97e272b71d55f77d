// The storage views are made in. A list that opens builds a view for each of
// its items and drops them all when it closes, and the platform's heap can be
// slow at that (Wine's is, for the 32-bit build): so the blocks of dropped
// views are kept, by size, for the next views of that size. What is kept is
// bounded, and all of it is given back once no view lives, so a closed editor
// holds none. The panel is single-threaded, as the rest of the view tree's
// bookkeeping assumes. Under a sanitizer every view has a block of its own,
// so that a view used after it was dropped is still caught.
#include <cstddef>
#include <new>

#include "widgets/view.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool keepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool keepBlocks = false;
#else
constexpr bool keepBlocks = true;
#endif
#else
constexpr bool keepBlocks = true;
#endif

// Sizes are kept in steps of a granule, up to the largest view class with
// room to spare; a larger view goes straight to the heap.
constexpr std::size_t granule = 16;
constexpr std::size_t sizeClasses = 48;
// Enough for a few lists of a couple of hundred items.
constexpr std::size_t keptBytesAtMost = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct KeptBlocks {
    FreeBlock* free[sizeClasses];
    std::size_t keptBytes;
    long liveViews;
};

// Constant-initialised: views may be made before any dynamic initialiser ran.
constinit KeptBlocks kept = {};

std::size_t sizeClassOf(std::size_t size) {
    return (size + granule - 1) / granule;
}

void giveAllBack() {
    for (FreeBlock*& list : kept.free) {
        while (FreeBlock* block = list) {
            list = block->next;
            ::operator delete(block);
        }
    }
    kept.keptBytes = 0;
}

} // namespace

void* View::operator new(std::size_t size) {
    const std::size_t c = sizeClassOf(size);
    void* block = nullptr;
    if (c < sizeClasses && kept.free[c]) {
        FreeBlock* taken = kept.free[c];
        kept.free[c] = taken->next;
        kept.keptBytes -= c * granule;
        block = taken;
    } else {
        // A whole granule step, so that the block can be kept for any view of
        // its class.
        const bool keepable = keepBlocks && c < sizeClasses;
        const std::size_t bytes = keepable ? c * granule : size;
        block = ::operator new(bytes);
    }
    ++kept.liveViews;
    return block;
}

void View::operator delete(void* p, std::size_t size) {
    if (!p) {
        return;
    }
    --kept.liveViews;
    const std::size_t c = sizeClassOf(size);
    if (keepBlocks && c < sizeClasses && kept.keptBytes + c * granule <= keptBytesAtMost) {
        auto* block = ::new (p) FreeBlock{kept.free[c]};
        kept.free[c] = block;
        kept.keptBytes += c * granule;
    } else {
        ::operator delete(p);
    }
    if (kept.liveViews == 0) {
        giveAllBack();
    }
}
