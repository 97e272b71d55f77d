// Reads a canvas, a chain of stages and a list of drawing calls from the
// bytes and draws them three ways: through the run loops over top-down and
// bottom-up memory, and pixel by pixel through the chain. The three must give
// the same pixels, and none may touch memory outside its canvas.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/canvas.h"
#include "draw/rotated_image.h"
#include "pixels/image.h"

namespace {

// Counted in pixels, at each end of the store.
constexpr int guardMargin = 32;
constexpr std::uint32_t guardValue = 0xA5C3E1F0u;

// A cursor over the input that yields zeros once the data has run out. Callers therefore need no
// length checks, and a call cut short at the end is completed with zeros.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool empty() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    // Low byte first: the bytes 01 02 03 04 give 0x04030201 on any machine.
    std::uint32_t word() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            v |= static_cast<std::uint32_t>(byte()) << (8 * k);
        }
        return v;
    }
    // Positions a little beyond a 48-pixel canvas on every side.
    int coord() { return static_cast<int>(byte()) - 100; }
    // A whole part of 48 with a fraction byte of 128 gives 48.5; the range is -100 to just under
    // 156.
    float fcoord() { return static_cast<float>(coord()) + static_cast<float>(byte()) / 256.0f; }

  private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// Pixels between two guard blocks; rows top-down or bottom-up in memory.
class GuardedCanvas : public Canvas {
  public:
    GuardedCanvas(int w, int h, bool bottomUp, bool fast, std::uint32_t seed)
        : store(static_cast<std::size_t>(w * h + 2 * guardMargin), guardValue), bottomUp(bottomUp) {
        // Width and height must be set before the first use of address(), which computes with
        // both.
        width = w;
        height = h;
        fastPaths = fast;
        // Filled by picture position, not memory order, so canvases with one seed start with the
        // same picture whichever way their rows lie.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                *address(x, y) = seed ^ (seed >> 13);
            }
        }
        // For bottom-up rows the top row lies last in memory, so the base points there and the
        // stride is negative.
        bindMemoryAccess(address(0, 0), bottomUp ? -w : w);
    }
    std::uint32_t* address(int x, int y) {
        // With 4 x 3 pixels, row 0 starts at index 32 top-down, but at 32 + 2 * 4 = 40 bottom-up.
        return store.data() + guardMargin + (bottomUp ? height - 1 - y : y) * width + x;
    }
    bool guardsIntact() const {
        for (int i = 0; i < guardMargin; ++i) {
            // Walks in from both ends at once.
            if (store[i] != guardValue || store[store.size() - 1 - i] != guardValue) {
                return false;
            }
        }
        return true;
    }

  private:
    std::vector<std::uint32_t> store;
    bool bottomUp;
};

// One drawing call's raw arguments, decoded once so that all three canvases get identical values.
// What a field means depends on op.
struct Call {
    int op;
    int a, b, c, d;
    float fa, fb, fc, fd;
    std::uint32_t colour;
    int extra;
};

// Every field is read whether op needs it or not, so a call takes 18 bytes and the next one starts
// at a place that does not depend on op. The order of these statements is the input format:
// changing it gives saved inputs another meaning.
Call readCall(Bytes& in) {
    Call c{};
    c.op = in.byte() % 16;
    c.a = in.coord();
    c.b = in.coord();
    c.c = in.coord();
    c.d = in.coord();
    c.fa = in.fcoord();
    c.fb = in.fcoord();
    c.fc = in.fcoord();
    c.fd = in.fcoord();
    c.colour = in.word();
    c.extra = in.byte();
    return c;
}

void draw(Canvas& canvas, const Call& c, const std::vector<std::uint32_t>& source, const Image& layer) {
    switch (c.op) {
    case 0:
        canvas.hLine(c.a, c.b, c.c, c.colour);
        break;
    case 1:
        canvas.vLine(c.a, c.b, c.c, c.colour);
        break;
    case 2:
        canvas.drawRect(c.a, c.b, c.c, c.d, (c.extra & 1) != 0, c.colour);
        break;
    case 3:
        canvas.fillRect(c.a, c.b, c.c, c.d, c.colour);
        break;
    case 4:
        canvas.drawLineF(c.fa, c.fb, c.fc, c.fd, c.colour);
        break;
    case 5:
        canvas.drawRectF(c.fa, c.fb, c.fc, c.fd, (c.extra & 1) != 0, c.colour);
        break;
    case 6:
        // The radius runs from 0 to 31.875.
        canvas.drawCircleF(c.fa, c.fb, static_cast<float>(c.extra) / 8.0f, (c.extra & 1) != 0, c.colour);
        break;
    case 7:
        canvas.gradientRect(c.a, c.b, c.c, c.d, (c.extra & 1) != 0, c.colour, ~c.colour, c.colour * 7u,
                            c.colour ^ 0x00FF00FFu);
        break;
    case 8:
    case 9:
        // The source is 16 x 16 = 256 pixels. Both final offsets run from -2 to 17, so they also
        // fall just outside it.
        canvas.copyPixels(c.a, c.b, c.c, c.d, source.data(), (c.extra & 1) ? -16 : 16, (c.extra & 2) ? -16 : 16,
                          (c.extra >> 2) % 20 - 2, static_cast<int>(c.colour % 20) - 2);
        break;
    case 10:
        drawImageRotated(c.a, c.b, c.a + c.extra % 40, c.b + c.extra / 6, &canvas, &layer, c.fc / 16.0f,
                         0.25f + static_cast<float>(c.extra) / 64.0f, c.fd / 32.0f, c.fa / 32.0f);
        break;
    case 11:
        canvas.putPixel(c.a, c.b, c.colour);
        break;
    case 12:
        canvas.blendPixel(c.a, c.b, c.colour, c.extra);
        break;
    case 13:
        canvas.plotPoint(c.fa, c.fb, c.colour);
        break;
    default: {
        // Writing the colour back makes a wrong getPixel show up in the final comparison; reading
        // alone would leave no trace.
        const Color seen = canvas.getPixel(c.a, c.b);
        canvas.putPixel(c.c, c.d, seen);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    // Adding 1 keeps both sides between 1 and 48, so no canvas is empty.
    const int w = 1 + in.byte() % 48;
    const int h = 1 + in.byte() % 48;
    const std::uint32_t seed = in.word();
    GuardedCanvas fast(w, h, false, true, seed);
    GuardedCanvas bottomUp(w, h, true, true, seed);
    GuardedCanvas reference(w, h, false, false, seed);
    Canvas* canvases[] = {&fast, &bottomUp, &reference};
    const int stages = in.byte() % 3;
    for (int i = 0; i < stages; ++i) {
        const int kind = in.byte() % 17;
        const std::uint32_t param = in.word();
        // All three get the same stages in the same order, or their pixels could not be compared.
        for (Canvas* c : canvases) {
            c->pushOp(kind, param);
        }
    }
    std::vector<std::uint32_t> source(256);
    Image layer(12, 10);
    for (std::uint32_t i = 0; i < 256; ++i) {
        source[i] = (seed + i) * 0x9E3779B9u;
    }
    // One value for each pixel of the 12 x 10 layer.
    for (std::uint32_t i = 0; i < 120; ++i) {
        layer.pixels[i] = (seed ^ i) * 0x85EBCA6Bu;
    }
    // The cap of 48 bounds the time a long input can take.
    for (int calls = 0; calls < 48 && !in.empty(); ++calls) {
        const Call call = readCall(in);
        for (Canvas* c : canvases) {
            draw(*c, call, source, layer);
        }
    }
    for (GuardedCanvas* c : {&fast, &bottomUp, &reference}) {
        if (!c->guardsIntact()) {
            __builtin_trap();
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // address() undoes the row order, so the same x and y name the same picture position
            // in all three.
            const std::uint32_t want = *reference.address(x, y);
            if (*fast.address(x, y) != want || *bottomUp.address(x, y) != want) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
