// Benchmark buffers that each start on a 4 KiB page. On the machine these
// figures come from (AMD EPYC, glibc 2.36), memcpy runs 25 times slower when
// its destination lies 16 bytes past its source modulo 4 KiB, which is where
// two heap blocks of the same size allocated one after the other end up: a
// baseline must not depend on where malloc happened to put it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

template <class T> struct PageAllocator {
    using value_type = T;
    static constexpr std::align_val_t page{4096};

    PageAllocator() = default;
    template <class U> PageAllocator(const PageAllocator<U>&) {}

    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), page)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, page); }

    template <class U> bool operator==(const PageAllocator<U>&) const { return true; }
};

using PixelBuffer = std::vector<std::uint32_t, PageAllocator<std::uint32_t>>;
