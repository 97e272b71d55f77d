/*
 * Builds the contact sheet in two passes. The first turns each entry into one or two views and
 * lays them out in rows, which yields the sheet's height; the second draws label, frame and
 * picture at the positions found. Both passes take the scale, label text and label height from the
 * same helpers, so the space reserved matches what is drawn.
 */
#include "skin_sheet.h"

#include "draw/canvas.h"
#include "draw/text.h"
#include "pixels/vec4.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr int sheetWidth = 720;
constexpr int margin = 10;
constexpr int gap = 14;
constexpr int labelGap = 3;
constexpr int checkerSide = 8;
// Images no larger than these on both sides are shown enlarged.
constexpr int tinySide = 8;
constexpr int smallSide = 40;

// One picture on the sheet: an image's colours as they are, or the image
// blended over the checkerboard by its top byte.
struct View {
    // Points into the caller's array, which must outlive the views.
    const SkinEntry* entry;
    bool blended;
};

struct Placed {
    View view;
    int scale;
    int x;
    int y;
};

// The longer side decides: up to 8 pixels gives 6x, 9 to 40 gives 3x, and from 41 on the image
// keeps its size.
int scaleFor(const Image& image) {
    const int side = std::max(image.width, image.height);
    return side <= tinySide ? 6 : side <= smallSide ? 3 : 1;
}

std::string labelFor(const View& view, int scale) {
    const Image& image = view.entry->image;
    std::string label = std::string(view.entry->name) + "  " + std::to_string(image.width) + " x " +
                        std::to_string(image.height);
    if (view.blended) {
        label += ", alpha";
    }
    if (scale > 1) {
        label += ", " + std::to_string(scale) + "x";
    }
    return label;
}

int labelHeight() {
    return fontHeight(&smallFont) + labelGap;
}

// Rows from left to right, a new row when the next picture does not fit.
std::vector<Placed> layOut(const std::vector<View>& views, int& height) {
    std::vector<Placed> placed;
    int x = margin;
    int y = margin;
    int rowHeight = 0;
    for (const View& view : views) {
        const Image& image = view.entry->image;
        const int scale = scaleFor(image);
        // A cell is as wide as the wider of picture and label, so a long label does not run into
        // the next picture.
        const int width =
            std::max(image.width * scale, textWidth(labelFor(view, scale).c_str(), &smallFont));
        // The test for x > margin lets a picture wider than the sheet stay at the start of its
        // row; without it, such a picture would first open a needless new row.
        if (x > margin && x + width > sheetWidth - margin) {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({view, scale, x, y});
        x += width + gap;
        rowHeight = std::max(rowHeight, labelHeight() + image.height * scale);
    }
    // The last row has not been added to y yet, so its height is added here, with the bottom
    // margin.
    height = y + rowHeight + margin;
    return placed;
}

void drawChecker(Canvas& canvas, int x0, int y0, int width, int height) {
    const Color light = grey(0.62f).toColor();
    const Color dark = grey(0.38f).toColor();
    for (int y = 0; y < height; y += checkerSide) {
        for (int x = 0; x < width; x += checkerSide) {
            const bool odd = ((x / checkerSide) + (y / checkerSide)) % 2 != 0;
            // The far corner is inclusive, hence the -1, and min cuts the last squares to the
            // area: a width of 20 gives columns 0-7, 8-15 and 16-19.
            canvas.fillRect(x0 + x, y0 + y, x0 + std::min(x + checkerSide, width) - 1,
                            y0 + std::min(y + checkerSide, height) - 1, odd ? dark : light);
        }
    }
}

void enlarge(const Image& source, Image& target, int scale) {
    target.create(source.width * scale, source.height * scale);
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            // Integer division repeats each source pixel scale times both ways: at 3x, target
            // columns 3 to 5 read source column 1.
            target.pixels[static_cast<std::size_t>(y) * target.width + x] =
                source.pixels[static_cast<std::size_t>(y / scale) * source.width + x / scale];
        }
    }
}

void drawPlaced(Canvas& canvas, const Placed& at) {
    const std::string label = labelFor(at.view, at.scale);
    drawText(canvas, at.x, at.y, sheetWidth, at.y + labelHeight(), label.c_str(), &smallFont, 0,
             grey(0.85f).toColor());
    Image enlarged;
    if (at.scale > 1) {
        enlarge(at.view.entry->image, enlarged, at.scale);
    }
    // An image at 1x is drawn straight from the entry without a copy; enlarged is then left empty.
    const Image& shown = at.scale > 1 ? enlarged : at.view.entry->image;
    const int top = at.y + labelHeight();
    // A frame, since an image may have the sheet's own grey at its edges.
    canvas.drawRect(at.x - 1, top - 1, at.x + shown.width, top + shown.height, false,
                    grey(0.45f).toColor());
    // The checkerboard has to be in place before the blend is pushed, because the picture is mixed
    // with what the canvas already holds. The pop below pairs with this push, so the next label
    // and frame are drawn without it.
    if (at.view.blended) {
        drawChecker(canvas, at.x, top, shown.width, shown.height);
        canvas.pushOp(OpBlendSourceAlpha, 0);
    }
    canvas.copyPixels(at.x, top, at.x + shown.width - 1, top + shown.height - 1, shown.pixels,
                      shown.width, shown.height, 0, 0);
    if (at.view.blended) {
        canvas.popOp();
    }
}

} // namespace

bool carriesMask(const Image& image) {
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    // Stops at the first pixel whose top byte is set; an image without pixels carries no mask.
    return std::any_of(image.pixels, image.pixels + count,
                       [](Color p) { return (p & 0xFF000000u) != 0; });
}

void drawSkinSheet(const SkinEntry* entries, int count, Image& sheet) {
    std::vector<View> views;
    for (int i = 0; i < count; ++i) {
        // The plain view comes first, so an image with a mask has its blended view placed directly
        // after it.
        views.push_back({&entries[i], false});
        if (carriesMask(entries[i].image)) {
            views.push_back({&entries[i], true});
        }
    }
    int height = 0;
    // The layout must run before the sheet is created, as it supplies the height, and the canvas
    // in turn draws into the pixels that create sets up.
    const std::vector<Placed> placed = layOut(views, height);
    sheet.create(sheetWidth, height);
    MemoryCanvas canvas(sheet.width, sheet.height, sheet.pixels);
    if (canvas.beginDraw() != 0) {
        return;
    }
    canvas.fillRect(0, 0, sheet.width - 1, sheet.height - 1, grey(0.15f).toColor());
    for (const Placed& at : placed) {
        drawPlaced(canvas, at);
    }
    canvas.endDraw();
}
