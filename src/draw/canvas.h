// The drawing context of the software rasterizer. Every pixel a primitive
// produces travels through a short chain of pixel operators (blending, logic,
// masks, colour keys) before the bound writer stores it; a caller pushes a
// stage or two, draws ordinary primitives and pops them again.
#pragma once

#include <cstdint>

#include "draw/pixel_op_kinds.h"
#include "pixels/color.h"

struct PixelSink;

using PixelWriter = void (*)(PixelSink& sink);
using PixelReader = std::uint32_t (*)(PixelSink& sink);
using PixelOpApply = void (*)(PixelSink& sink);

// One pushed stage; the canvas owns the nodes, linked in push order.
struct PixelOp {
    std::uint32_t param;
    PixelOpApply apply;
    PixelOp* next;
    // Lets the run loops recognise a stage they may inline; a node of a kind
    // they do not know (OpNone) always runs through its apply.
    PixelOpKind kind;
};

// The state that travels with the pixel in flight.
struct PixelSink {
    std::int32_t stride;
    std::int32_t y;
    std::int32_t x;
    std::uint32_t* base;
    PixelWriter writer;
    PixelReader reader;
    PixelOp* head;
    PixelOp* current;
    std::uint32_t param;
    std::uint32_t colour;
    const std::uint8_t* gammaTable;
    // Used by the memory writer and reader bound with bindMemoryAccess: pixel
    // (x, y) is base[y * rowStep + x] (rowStep is negative for bottom-up
    // rows), and only 0 <= x < clipWidth, 0 <= y < clipHeight is touched.
    std::int32_t rowStep;
    std::int32_t clipWidth;
    std::int32_t clipHeight;
};

// Hands the pixel in the sink to the next stage, or to the writer after the
// last one. Stages call it after replacing the sink's colour.
void passPixelOn(PixelSink& sink);

// Per byte: b + (a - b) * (w + 1) / 256, truncated toward zero, so w = 255
// gives a and w = 0 gives b. Weights outside 0..255 are held to that range.
Color mixColor(Color a, Color b, int w);
// Per byte, the top byte included: c * (f + 1) / 256, truncated; f is held
// to 0..255.
Color scaleColor(Color c, int f);

class Canvas {
  public:
    Canvas();
    virtual ~Canvas();
    // 0 when drawing may start; anything else means the caller must not draw.
    virtual int beginDraw();
    virtual void endDraw();
    virtual void present(int x0, int y0, int x1, int y1);
    // Rows y0..y1, each x0..x1 left to right, every pixel through the chain.
    virtual void fillRect(int x0, int y0, int x1, int y1, Color colour);
    virtual void resize(int width, int height);

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // gammaTable[i] = trunc(255 * (i / 255)^g); the constructor uses 0.5.
    void setGamma(float g);
    // Installs a writer and reader (null: the no-op writer, and the reader
    // that returns 0xDEADBEEF) and discards the chain. A writer bound here
    // must itself keep to the canvas's pixels.
    void bindPixelAccess(PixelWriter writer, PixelReader reader);
    // Binds the writer and reader over plain memory: pixel (x, y) is
    // topRow[y * rowStep + x]. Coordinates outside width x height are
    // ignored by the writer and read as 0xDEADBEEF. Discards the chain.
    // Rebind whenever the memory or the size changes.
    void bindMemoryAccess(std::uint32_t* topRow, int rowStep);

    void putPixel(int x, int y, Color colour);
    Color getPixel(int x, int y);
    // Mixes colour over the destination with gammaTable[coverage & 0xFF].
    void blendPixel(int x, int y, Color colour, int coverage);
    // Spreads a point at a fractional position over the four pixels it touches.
    void plotPoint(float x, float y, Color colour);

    void pushOp(int kind, std::uint32_t param);
    void setOp(int kind, std::uint32_t param);
    void popOp();

    void hLine(int x0, int y, int x1, Color colour);
    void vLine(int x, int y0, int y1, Color colour);
    void drawRect(int x0, int y0, int x1, int y1, bool filled, Color colour);
    void drawLineF(float x0, float y0, float x1, float y1, Color colour);
    void drawRectF(float x0, float y0, float x1, float y1, bool filled, Color colour);
    void drawCircleF(float cx, float cy, float r, bool filled, Color colour);
    void gradientRect(int x0, int y0, int x1, int y1, bool withAlpha, Color topLeft, Color topRight,
                      Color bottomLeft, Color bottomRight);
    // Copies a block of a row-major source (|srcWidth| x |srcHeight|, rows
    // top-down) starting at (srcX, srcY); a negative width or height mirrors.
    void copyPixels(int x0, int y0, int x1, int y1, const std::uint32_t* src, int srcWidth,
                    int srcHeight, int srcX, int srcY);

    PixelSink sink;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t gammaTable[256];
    bool drawEnabled = false;
    // Off only in tests that compare the run loops with the per-pixel chain.
    bool fastPaths = true;
    // Pixels of runs, counted by the loop that wrote them; tests read them to
    // see that each stage kind takes the loop its entry names.
    std::uint64_t runPixels[runLoopCount] = {};

  protected:
    // The filled rectangle every fillRect and filled drawRect share.
    void fillRows(int x0, int y0, int x1, int y1, Color colour);

  private:
    // Takes the chain off, keeping its nodes for the next pushes.
    void freeChain();
    void freeSpareOps();

    // Nodes popped earlier, linked through next, so that pushing and popping
    // a stage around each primitive does not allocate once warmed up.
    PixelOp* spareOps = nullptr;
};

// Pushes a stage for the life of the scope and pops it at the end, so that
// the stages a primitive or a group of them draws under are always taken off
// again, in reverse order when scopes nest. A kind that adds no stage pushes
// nothing and pops nothing, leaving the stages around it in place. The chain
// must not be replaced (setOp, beginDraw, endDraw) while a ScopedOp lives.
class ScopedOp {
  public:
    ScopedOp(Canvas& canvas, int kind, std::uint32_t param)
        : canvas(canvas), pushed(pixel_ops::addsStage(kind)) {
        if (pushed) {
            canvas.pushOp(kind, param);
        }
    }
    ~ScopedOp() {
        if (pushed) {
            canvas.popOp();
        }
    }
    ScopedOp(const ScopedOp&) = delete;
    ScopedOp& operator=(const ScopedOp&) = delete;

  private:
    Canvas& canvas;
    bool pushed;
};

// A canvas over an ordinary buffer, rows top-down: pixel (x, y) is
// pixels[y * width + x]. The buffer is borrowed when given, else owned.
class MemoryCanvas : public Canvas {
  public:
    MemoryCanvas(int width, int height, std::uint32_t* pixels);
    ~MemoryCanvas() override;
    int beginDraw() override;
    void endDraw() override;
    void resize(int width, int height) override;

    void setBuffer(int width, int height, std::uint32_t* pixels);

    std::uint32_t* pixels = nullptr;
    // Pixels allocated by the canvas itself; 0 for a borrowed buffer.
    std::int32_t capacity = 0;
};
