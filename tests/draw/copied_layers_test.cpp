// redrawCopiedLayers against drawing the layers in full, each a copy under
// its stage through the canvas: over random pictures with some pixels
// changed since the kept one (single pixels, single lanes of a group of
// four, whole spans, rows apart, widths past 256 columns and not a multiple
// of four, many rows), told of columns that hold the changes and often more,
// for every stage kind it takes, two or three layers at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "canvas_fixture.h"
#include "draw/copied_layers.h"
#include "draw/pixel_op_kinds.h"

namespace {

std::uint32_t anyPixel(Rng& r) {
    return r.next() ^ (r.next() << 16);
}

// The layers drawn in full over w x h pixels, as the canvas copies them.
void drawInFull(std::vector<std::uint32_t>& pixels, int w, int h, const std::vector<CopiedLayer>& layers) {
    MemoryCanvas canvas(w, h, pixels.data());
    canvas.beginDraw();
    for (const CopiedLayer& layer : layers) {
        const bool staged = pixel_ops::addsStage(layer.kind);
        if (staged) {
            canvas.pushOp(layer.kind, layer.param);
        }
        canvas.copyPixels(0, 0, w - 1, h - 1, layer.pixels, w, h, 0, 0);
        if (staged) {
            canvas.popOp();
        }
    }
    canvas.endDraw();
}

// Changes some pixels of a picture the way a layer drawn over it would: a
// few scattered pixels, or a span in some rows.
void changeSome(std::vector<std::uint32_t>& pixels, int w, int h, Rng& r) {
    if (r.below(2) == 0) {
        for (int n = r.range(0, 6); n > 0; --n) {
            pixels[static_cast<std::size_t>(r.below(w * h))] ^= 1u << r.below(32);
        }
        return;
    }
    for (int y = 0; y < h; ++y) {
        if (r.below(3) == 0) {
            continue;
        }
        const int x0 = r.below(w);
        const int x1 = std::min(w, x0 + r.range(1, 30));
        for (int x = x0; x < x1; ++x) {
            pixels[static_cast<std::size_t>(y * w + x)] = anyPixel(r);
        }
    }
}

// Columns of each row that hold every pixel changed since `under`, often
// widened, sometimes past the row's ends, and now and then given in a row
// where nothing changed.
std::vector<ColumnSpan> changedColumns(const std::vector<std::uint32_t>& now, const std::vector<std::uint32_t>& under,
                                       int w, int h, Rng& r) {
    std::vector<ColumnSpan> spans(static_cast<std::size_t>(h), ColumnSpan{0, 0});
    for (int y = 0; y < h; ++y) {
        ColumnSpan& s = spans[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            if (now[static_cast<std::size_t>(y * w + x)] != under[static_cast<std::size_t>(y * w + x)]) {
                s.first = s.first < s.end ? s.first : x;
                s.end = x + 1;
            }
        }
        if (s.first >= s.end && r.below(4) == 0) {
            s.first = r.below(w);
            s.end = s.first + r.range(0, 6);
        }
        if (r.below(2) == 0) {
            s.first -= r.range(0, 5);
            s.end += r.range(0, 5);
        }
    }
    return spans;
}

TEST(CopiedLayers, RedrawingWhereChangedEqualsDrawingInFull) {
    std::vector<int> kinds = {OpNone, 11};
    for (int kind : pixel_ops::allKinds) {
        if (copiesPixelByPixel(kind)) {
            kinds.push_back(kind);
        }
    }
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        Rng r(seed * 7877);
        const int w = r.below(8) == 0 ? r.range(250, 300) : r.range(1, 45);
        // Now and then more rows than the spans handed to a layer at a time.
        const int h = r.below(6) == 0 ? r.range(60, 140) : r.range(1, 12);
        const std::size_t n = static_cast<std::size_t>(w * h);
        std::vector<std::uint32_t> under(n);
        for (std::uint32_t& p : under) {
            p = anyPixel(r);
        }
        std::vector<std::vector<std::uint32_t>> images(static_cast<std::size_t>(r.range(2, 3)));
        std::vector<CopiedLayer> layers;
        std::ostringstream name;
        for (std::vector<std::uint32_t>& image : images) {
            image.resize(n);
            for (std::uint32_t& p : image) {
                p = anyPixel(r);
            }
            const int kind = kinds[static_cast<std::size_t>(r.below(static_cast<int>(kinds.size())))];
            // A colour key the layer holds, so that it drops some pixels.
            const std::uint32_t param = kind == OpColorKey ? image[static_cast<std::size_t>(r.below(w * h))] : r.next();
            layers.push_back({image.data(), kind, param});
            name << " " << kind << "/" << std::hex << param << std::dec;
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << w << " x " << h << ", layers" << name.str());
        std::vector<std::uint32_t> made = under;
        drawInFull(made, w, h, layers);
        std::vector<std::uint32_t> now = under;
        changeSome(now, w, h, r);
        std::vector<std::uint32_t> want = now;
        drawInFull(want, w, h, layers);
        // In a wider buffer, so that rows are apart in memory.
        const int stride = w + 5;
        std::vector<std::uint32_t> buffer(static_cast<std::size_t>(stride * h), 0xDEADBEEFu);
        for (int y = 0; y < h; ++y) {
            std::copy_n(now.begin() + y * w, w, buffer.begin() + y * stride);
        }
        const std::vector<ColumnSpan> changed = changedColumns(now, under, w, h, r);
        redrawCopiedLayers(buffer.data(), stride, w, h, changed.data(), made.data(), layers.data(),
                           static_cast<int>(layers.size()));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < stride; ++x) {
                const std::uint32_t expected = x < w ? want[static_cast<std::size_t>(y * w + x)] : 0xDEADBEEFu;
                ASSERT_EQ(buffer[static_cast<std::size_t>(y * stride + x)], expected) << "pixel " << x << "," << y;
            }
        }
    }
}

// The stages that read the coordinates or the canvas's gamma table would
// make something else of the same pixel elsewhere or later.
TEST(CopiedLayers, StagesThatLookBeyondThePixelAreRefused) {
    EXPECT_FALSE(copiesPixelByPixel(OpChecker));
    EXPECT_FALSE(copiesPixelByPixel(OpGammaMap));
    EXPECT_TRUE(copiesPixelByPixel(OpMultiply));
    EXPECT_TRUE(copiesPixelByPixel(OpAddBiasedDouble));
    EXPECT_TRUE(copiesPixelByPixel(OpNone));
}

} // namespace
