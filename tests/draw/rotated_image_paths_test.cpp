// drawImageRotated against its scalar formulation (rotated_image_reference.h)
// over random angles, scales, offsets, image sizes and contents, boxes partly
// off the canvas, and every stage kind: on top-down and bottom-up memory
// canvases (the vector path), with the run loops off, and on a recording
// canvas, where the pixels must also come in the formulation's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "draw/pixel_op_kinds.h"
#include "draw/rotated_image.h"
#include "draw/rotation_source.h"
#include "pixels/image.h"
#include "rotated_image_reference.h"

namespace {

// Random pixels, flat patches, extreme bytes, (often) a clear top byte
// with a few opaque patches, and greys (equal blue, green and red), of any
// alpha or clear but for a few patches, which is what the knob's turning
// layers look like.
void fillImage(Image& image, Rng& r) {
    const int style = r.below(6);
    const std::uint32_t flat = r.next() ^ (r.next() << 16);
    for (int i = 0; i < image.width * image.height; ++i) {
        std::uint32_t p = r.next() ^ (r.next() << 16);
        switch (style) {
        case 0:
            break;
        case 1: // flat with a few odd pixels
            p = r.below(8) == 0 ? p : flat;
            break;
        case 2: // bytes at the ends of their range
            p = (r.below(2) ? 0xFF000000u : 0u) | (r.below(2) ? 0x00FF0000u : 0u) | (r.below(2) ? 0x0000FF00u : 0u) |
                (r.below(2) ? 0x000000FFu : p & 0xFFu);
            break;
        case 3: // clear except a few patches
            p &= 0x00FFFFFFu;
            break;
        case 4: // greys
            p = (p & 0xFF000000u) | (p & 0xFFu) * 0x010101u;
            break;
        default: // clear greys except a few patches
            p = (p & 0xFFu) * 0x010101u;
            break;
        }
        image.pixels[i] = p;
    }
    if ((style == 3 || style == 5) && image.width > 0 && image.height > 0) {
        for (int patch = r.below(3); patch > 0; --patch) {
            const int x = r.below(image.width);
            const int y = r.below(image.height);
            for (int dy = 0; dy < 3 && y + dy < image.height; ++dy) {
                for (int dx = 0; dx < 2 && x + dx < image.width; ++dx) {
                    image.pixels[(y + dy) * image.width + x + dx] |= 0x01000000u * r.range(1, 255);
                }
            }
        }
    }
}

float randomAngle(Rng& r) {
    const float special[] = {0.0f, 0.5f, 1.0f, -0.5f, 0.25f, 2.0f, 0.714286f};
    return r.below(4) == 0 ? special[r.below(7)]
                           : static_cast<float>(static_cast<int>(r.next() % 50000) - 25000) / 1e4f;
}

float randomScale(Rng& r) {
    // Zero, a negative scale and the two extreme powers of ten are in the list because they push
    // the source positions to a single point, mirror them or send them far outside the image. The
    // other scales lie between 0.2 and about 4.
    const float special[] = {1.0f, 2.0f, 0.5f, -1.0f, 0.0f, 1e-20f, 1e20f, 3.0f};
    return r.below(5) == 0 ? special[r.below(8)] : 0.2f + static_cast<float>(r.next() % 38000) / 1e4f;
}

float randomOffset(Rng& r) {
    // A third of the offsets are multiples of one half, where a difference in rounding is
    // likeliest to show.
    return r.below(3) == 0 ? 0.5f * static_cast<float>(r.range(-4, 4)) : r.coord(-5, 4);
}

std::uint32_t randomParam(int kind, Rng& r, const Image& image) {
    switch (kind) {
    case OpChecker:
        // The cell size is kept to 0 through 4 and the offsets fill the next two bytes. A fully
        // random cell size would often be wider than the canvas and show hardly any pattern. Size
        // 0 stays in, as the case without a pattern.
        return static_cast<std::uint32_t>(r.below(5)) | (r.next() & 0xFFFF00u);
    case OpColorKey:
        // A colour the blit is likely to produce: a flat or corner pixel.
        return image.width * image.height > 0 && r.below(2) == 0 ? image.pixels[0] : r.next();
    default:
        return r.next();
    }
}

// One set of arguments, kept together so that the drawing under test and the reference get exactly
// the same ones and a failure can print them.
struct Call {
    int x0, y0, x1, y1;
    float angle, scale, offsetX, offsetY;
};

// The values are drawn in this order, and changing it would give each seed another case, so a seed
// from an earlier failure would no longer lead back to it.
Call randomCall(Rng& r, int canvasW, int canvasH) {
    Call c;
    c.x0 = r.range(-40, canvasW + 8);
    c.y0 = r.range(-40, canvasH + 8);
    // Measured from x0, so the box can be inverted by a few pixels, or be wider than the largest
    // canvas and image.
    c.x1 = c.x0 + r.range(-3, 80);
    c.y1 = c.y0 + r.range(-3, 80);
    c.angle = randomAngle(r);
    c.scale = randomScale(r);
    c.offsetX = randomOffset(r);
    c.offsetY = randomOffset(r);
    return c;
}

// Both canvases must start with the same pixels and the same stages. Nothing is compared here;
// that is left to the caller.
void drawBoth(Canvas& fast, Canvas& reference, const Image& image, const Call& c) {
    drawImageRotated(c.x0, c.y0, c.x1, c.y1, &fast, &image, c.angle, c.scale, c.offsetX, c.offsetY);
    // The parameter has the same name as the namespace, but a name in front of :: is looked up
    // among namespaces and types only, so this still finds the reference function.
    reference::drawImageRotated(c.x0, c.y0, c.x1, c.y1, &reference, &image, c.angle, c.scale, c.offsetX, c.offsetY);
}

std::string describe(const Call& c, int kind, const Image& image) {
    // The floats are written with the stream's default six digits, so they may be rounded. The
    // seed in the failure message is what repeats a case exactly.
    std::ostringstream out;
    out << "box " << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1 << " angle " << c.angle << " scale " << c.scale
        << " offsets " << c.offsetX << "," << c.offsetY << " image " << image.width << "x" << image.height << " stage "
        << kind;
    return out.str();
}

TEST(RotatedImagePaths, EqualsTheScalarFormulationOnEveryPath) {
    // OpNone adds no stage when pushed, so the first round covers the plain store with an empty
    // chain.
    std::vector<int> kinds = {OpNone};
    kinds.insert(kinds.end(), std::begin(pixel_ops::allKinds), std::end(pixel_ops::allKinds));
    int failures = 0;
    // The failure limit is looked at between seeds, so a seed that has begun still goes through
    // all its kinds.
    for (std::uint64_t seed = 1; seed <= 600 && failures < 5; ++seed) {
        Rng r(seed);
        const int canvasW = r.range(4, 72);
        const int canvasH = r.range(4, 60);
        Image image(r.range(1, 46), r.range(1, 46));
        fillImage(image, r);
        // One starting picture per seed, copied to every canvas for every kind, so any difference
        // afterwards comes from the drawing.
        std::vector<std::uint32_t> initial(static_cast<std::size_t>(canvasW * canvasH));
        for (std::uint32_t& p : initial) {
            p = r.next() ^ (r.next() << 16);
        }
        for (int kind : kinds) {
            const std::uint32_t param = randomParam(kind, r, image);
            const Call call = randomCall(r, canvasW, canvasH);
            SCOPED_TRACE(describe(call, kind, image));

            GuardedCanvas fast(canvasW, canvasH);
            GuardedCanvas slow(canvasW, canvasH);
            GuardedCanvas reference(canvasW, canvasH);
            BottomUpCanvas bottomUp(canvasW, canvasH, initial);
            BottomUpCanvas bottomUpReference(canvasW, canvasH, initial);
            // This has to come before the push further down, because binding discards the stages.
            bottomUp.beginDraw();
            bottomUpReference.beginDraw();
            for (GuardedCanvas* g : {&fast, &slow, &reference}) {
                std::copy(initial.begin(), initial.end(), g->data());
            }
            slow.canvas.fastPaths = false;
            // The element type is written out so that the different canvas classes meet as
            // pointers to their common base.
            for (Canvas* c : std::initializer_list<Canvas*>{&fast.canvas, &slow.canvas, &reference.canvas, &bottomUp,
                                                            &bottomUpReference}) {
                c->pushOp(kind, param);
            }
            drawBoth(fast.canvas, reference.canvas, image, call);
            // This canvas has no reference of its own. It starts with the same pixels and stages
            // as the fast one and is held to the same result.
            drawImageRotated(call.x0, call.y0, call.x1, call.y1, &slow.canvas, &image, call.angle, call.scale,
                             call.offsetX, call.offsetY);
            drawBoth(bottomUp, bottomUpReference, image, call);

            EXPECT_TRUE(fast.guardsIntact());
            EXPECT_TRUE(bottomUp.guardsIntact());
            int differing = 0;
            for (int y = 0; y < canvasH; ++y) {
                for (int x = 0; x < canvasW; ++x) {
                    // The whole canvas is compared and not just the box, so a pixel changed
                    // outside the box fails as well.
                    const std::uint32_t want = reference.at(x, y);
                    if (fast.at(x, y) != want || slow.at(x, y) != want ||
                        *bottomUp.address(x, y) != *bottomUpReference.address(x, y)) {
                        // All differing pixels are counted, but no more than three per call are
                        // printed.
                        if (++differing <= 3) {
                            ADD_FAILURE()
                                << "seed " << seed << " pixel " << x << "," << y << std::hex << ": reference " << want
                                << " fast " << fast.at(x, y) << " chain " << slow.at(x, y) << " bottom-up "
                                << *bottomUp.address(x, y) << " of " << *bottomUpReference.address(x, y);
                        }
                    }
                }
            }
            // Adds at most one per call, however many pixels differ, so the limit of five counts
            // bad calls.
            failures += differing != 0;
        }
    }
}

// Changes an image's pixels in place as a caller might between two draws:
// one pixel (often making a clear image opaque somewhere new), every pixel,
// or every top byte.
void changeInPlace(Image& image, Rng& r) {
    const int count = image.width * image.height;
    switch (r.below(3)) {
    case 0:
        // The write goes through the raw pixel pointer, so nothing announces it and a kept source
        // can find out only by looking at the pixels. The count must be above zero, which holds
        // because the caller's images are at least 1 by 1.
        image.pixels[r.below(count)] = r.next() ^ (r.next() << 16);
        break;
    case 1:
        image.xorPixels(r.next() ^ (r.next() << 16));
        break;
    default:
        for (int i = 0; i < count; ++i) {
            // On an image whose top bytes are already clear this changes nothing, although the
            // caller still counts it as a new version.
            image.pixels[i] &= 0x00FFFFFFu;
        }
        break;
    }
}

// One kept source for every call, whatever the image, box, angle, scale or
// stage, on top-down and bottom-up memory and with the run loops off: the
// pixels are the formulation's, and every pixel changed lies in the columns
// the call says it drew in. Between calls the image is sometimes changed in
// place, and each seed brings a new one, so the kept form must notice both;
// it must also be kept, not taken afresh on every call.
TEST(RotatedImagePaths, AKeptSourceDrawsWhatTheFormulationDraws) {
    std::vector<int> kinds = {OpNone};
    kinds.insert(kinds.end(), std::begin(pixel_ops::allKinds), std::end(pixel_ops::allKinds));
    RotationSource kept;
    int failures = 0;
    int versions = 0;
    for (std::uint64_t seed = 1; seed <= 400 && failures < 5; ++seed) {
        Rng r(seed * 104729);
        const int canvasW = r.range(4, 72);
        const int canvasH = r.range(4, 60);
        Image image(r.range(1, 46), r.range(1, 46));
        fillImage(image, r);
        ++versions;
        for (int call = 0; call < 6; ++call) {
            if (call > 0 && r.below(3) == 0) {
                changeInPlace(image, r);
                ++versions;
            }
            // The knob's stage most of the time, since it narrows the most.
            const int kind = r.below(2) == 0 ? OpBlendSourceAlpha : kinds[r.below(static_cast<int>(kinds.size()))];
            const std::uint32_t param = randomParam(kind, r, image);
            const Call c = randomCall(r, canvasW, canvasH);
            SCOPED_TRACE(describe(c, kind, image));
            std::vector<std::uint32_t> initial(static_cast<std::size_t>(canvasW * canvasH));
            for (std::uint32_t& p : initial) {
                p = r.next() ^ (r.next() << 16);
            }
            GuardedCanvas fast(canvasW, canvasH);
            GuardedCanvas slow(canvasW, canvasH);
            GuardedCanvas reference(canvasW, canvasH);
            BottomUpCanvas bottomUp(canvasW, canvasH, initial);
            bottomUp.beginDraw();
            for (GuardedCanvas* g : {&fast, &slow, &reference}) {
                std::copy(initial.begin(), initial.end(), g->data());
            }
            slow.canvas.fastPaths = false;
            for (Canvas* canvas :
                 std::initializer_list<Canvas*>{&fast.canvas, &slow.canvas, &reference.canvas, &bottomUp}) {
                canvas->pushOp(kind, param);
            }
            std::vector<ColumnSpan> drawn(static_cast<std::size_t>(std::max(0, c.y1 - c.y0)), ColumnSpan{-7, 99});
            drawImageRotated(c.x0, c.y0, c.x1, c.y1, &fast.canvas, &image, c.angle, c.scale, c.offsetX, c.offsetY, kept,
                             drawn.data());
            for (Canvas* canvas : std::initializer_list<Canvas*>{&slow.canvas, &bottomUp}) {
                drawImageRotated(c.x0, c.y0, c.x1, c.y1, canvas, &image, c.angle, c.scale, c.offsetX, c.offsetY, kept);
            }
            reference::drawImageRotated(c.x0, c.y0, c.x1, c.y1, &reference.canvas, &image, c.angle, c.scale, c.offsetX,
                                        c.offsetY);
            EXPECT_TRUE(fast.guardsIntact());
            EXPECT_TRUE(bottomUp.guardsIntact());
            int differing = 0;
            for (int y = 0; y < canvasH; ++y) {
                for (int x = 0; x < canvasW; ++x) {
                    const std::uint32_t want = reference.at(x, y);
                    if (fast.at(x, y) != want || slow.at(x, y) != want || *bottomUp.address(x, y) != want) {
                        if (++differing <= 3) {
                            ADD_FAILURE() << "seed " << seed << " call " << call << " pixel " << x << "," << y
                                          << std::hex << ": reference " << want << " fast " << fast.at(x, y)
                                          << " chain " << slow.at(x, y) << " bottom-up " << *bottomUp.address(x, y);
                        }
                    }
                    if (fast.at(x, y) != initial[static_cast<std::size_t>(y * canvasW + x)]) {
                        const ColumnSpan& span = drawn[static_cast<std::size_t>(y - c.y0)];
                        if (!(span.first <= x - c.x0 && x - c.x0 < span.end) && ++differing <= 3) {
                            ADD_FAILURE() << "seed " << seed << " call " << call << " pixel " << x << "," << y
                                          << " changed outside the columns drawn, " << span.first << " to " << span.end;
                        }
                    }
                }
            }
            failures += differing != 0;
        }
    }
    EXPECT_LE(kept.imagesTaken, static_cast<std::uint64_t>(versions));
}

// Source blocks beyond what the stack holds are converted on the heap, at
// the boundary the vector loads need whatever the allocator gives: with and
// without a kept source, images of every style, a box larger than the image.
TEST(RotatedImagePaths, LargeImagesEqualTheFormulation) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        Rng r(seed * 613);
        // Larger on both sides than the images of the tests above, which stop at 46.
        Image image(r.range(50, 70), r.range(50, 70));
        fillImage(image, r);
        const float angle = randomAngle(r);
        const float scale = 0.8f + static_cast<float>(r.below(5)) * 0.1f;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", image " << image.width << "x" << image.height
                                        << ", angle " << angle << ", scale " << scale);
        RotationSource kept;
        for (bool withKept : {false, true}) {
            // The four bytes of the background differ, so bytes mixed up between channels would
            // show in the blend.
            GuardedCanvas drawn(90, 90, 0x80402010u);
            GuardedCanvas reference(90, 90, 0x80402010u);
            for (Canvas* c : std::initializer_list<Canvas*>{&drawn.canvas, &reference.canvas}) {
                // A weight between the extremes, so that both the sampled colour and the
                // background count in every blended pixel.
                c->pushOp(OpBlend, 0x90);
            }
            if (withKept) {
                drawImageRotated(0, 0, 90, 90, &drawn.canvas, &image, angle, scale, 0.25f, -0.5f, kept);
            } else {
                drawImageRotated(0, 0, 90, 90, &drawn.canvas, &image, angle, scale, 0.25f, -0.5f);
            }
            reference::drawImageRotated(0, 0, 90, 90, &reference.canvas, &image, angle, scale, 0.25f, -0.5f);
            EXPECT_TRUE(drawn.guardsIntact());
            EXPECT_EQ(drawn.pixels(), reference.pixels()) << (withKept ? "kept" : "converted for the call");
        }
    }
}

TEST(RotatedImagePaths, ACanvasOfItsOwnSeesTheFormulationsPixelsInItsOrder) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        Rng r(seed * 7919);
        Image image(r.range(1, 30), r.range(1, 30));
        fillImage(image, r);
        const Call call = randomCall(r, 40, 40);
        SCOPED_TRACE(describe(call, OpNone, image));
        RecordingCanvas mine;
        std::vector<RecordedPixel> drawn;
        drawImageRotated(call.x0, call.y0, call.x1, call.y1, &mine, &image, call.angle, call.scale, call.offsetX,
                         call.offsetY);
        // Takes the recorded list out and leaves the canvas with an empty one, so the reference
        // can draw on the same canvas and its pixels are recorded from the start.
        drawn.swap(mine.pixels);
        reference::drawImageRotated(call.x0, call.y0, call.x1, call.y1, &mine, &image, call.angle, call.scale,
                                    call.offsetX, call.offsetY);
        // The lengths are asserted first, which separates missing or extra pixels from wrong ones.
        // The lists are then compared as a plain bool, so a failure does not print both in full.
        ASSERT_EQ(drawn.size(), mine.pixels.size()) << "seed " << seed;
        EXPECT_TRUE(drawn == mine.pixels) << "seed " << seed;
    }
}

TEST(RotatedImagePaths, AnImageInTheCanvasIsSampledAsThePixelsChange) {
    // The layer is the canvas's own top or bottom rows: each pixel drawn over
    // them must see the pixels drawn before it, as the formulation does.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Rng r(seed * 31);
        const int w = 24;
        const int h = 30;
        const int layerRows = 12;
        std::vector<std::uint32_t> initial(w * h);
        for (std::uint32_t& p : initial) {
            p = r.next() ^ (r.next() << 16);
        }
        GuardedCanvas fast(w, h);
        GuardedCanvas reference(w, h);
        std::copy(initial.begin(), initial.end(), fast.data());
        std::copy(initial.begin(), initial.end(), reference.data());
        // With OpBlend the result depends on the destination as well as on the sample, so a pixel
        // read too early or too late can show in two ways.
        const int kind = r.below(2) == 0 ? OpNone : OpBlend;
        fast.canvas.pushOp(kind, 0x90u);
        reference.canvas.pushOp(kind, 0x90u);
        const bool topRows = r.below(2) == 0;
        Call call;
        call.x0 = 0;
        // The layer is rows 0 to 11 or rows 18 to 29. The box leaves out four rows at the layer's
        // outer edge, so those keep their first contents while the rest of the layer is both read
        // and drawn over.
        call.y0 = topRows ? 4 : 0;
        call.x1 = w;
        call.y1 = topRows ? h : h - 4;
        call.angle = randomAngle(r);
        call.scale = 0.5f + static_cast<float>(r.below(4)) * 0.25f;
        call.offsetX = randomOffset(r);
        call.offsetY = randomOffset(r);
        SCOPED_TRACE(describe(call, kind, Image()));
        for (GuardedCanvas* g : {&fast, &reference}) {
            Image overlay;
            // Each overlay points into its own canvas's memory, so both drawings feed on their own
            // results. The bottom layer starts at (30 - 12) * 24 = 432 pixels, which relies on the
            // rows lying one after another without gaps.
            overlay.pixels = g->data() + (topRows ? 0 : (h - layerRows) * w);
            overlay.width = w;
            overlay.height = layerRows;
            if (g == &fast) {
                drawImageRotated(call.x0, call.y0, call.x1, call.y1, &g->canvas, &overlay, call.angle, call.scale,
                                 call.offsetX, call.offsetY);
            } else {
                reference::drawImageRotated(call.x0, call.y0, call.x1, call.y1, &g->canvas, &overlay, call.angle,
                                            call.scale, call.offsetX, call.offsetY);
            }
            overlay.pixels = nullptr; // borrowed
        }
        // The layer's rows are part of this comparison, so the overwritten source pixels have to
        // agree too.
        EXPECT_EQ(fast.pixels(), reference.pixels()) << "seed " << seed;
    }
}

} // namespace
