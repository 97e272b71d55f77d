// The screen canvas over the headless surface, and over no window at all;
// the platform surfaces are checked against real windows in win32/ and x11/.
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"
#include "window/platform_window.h"
#include "window/screen_canvas.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace {

constexpr int Width = 8;
constexpr int Height = 5;

// Takes the row in memory order, counted from the bottom of the picture: picture row y is memory
// row height - 1 - y.
std::uint32_t memoryRow(const ScreenCanvas& canvas, int row, int x) {
    return canvas.bits[static_cast<std::size_t>(row) * canvas.width + x];
}

// Writes to the pixel memory directly, so it works without beginDraw and whether or not drawing is
// enabled.
void fillMemory(ScreenCanvas& canvas, std::uint32_t value) {
    std::fill(canvas.bits, canvas.bits + canvas.width * canvas.height, value);
}

TEST(ScreenCanvas, RefusesDrawingUntilEnabled) {
    ScreenCanvas canvas(nullptr, Width, Height);
    fillMemory(canvas, 0x11111111);
    // A new canvas has drawing disabled, and a nonzero result means refused. The putPixel that
    // follows must then leave memory alone.
    EXPECT_EQ(canvas.beginDraw(), 1);
    canvas.putPixel(0, 0, 0xFF00FF00);
    canvas.endDraw();
    for (int i = 0; i < Width * Height; ++i) {
        ASSERT_EQ(canvas.bits[i], 0x11111111u) << i;
    }
}

TEST(ScreenCanvas, RowsAreStoredBottomUp) {
    ScreenCanvas canvas(nullptr, Width, Height);
    fillMemory(canvas, 0);
    canvas.drawEnabled = true;
    ASSERT_EQ(canvas.beginDraw(), 0);
    EXPECT_EQ(canvas.sink.stride, Width);
    // The base points at the top picture row, which is the last one in memory: 4 * 8 = 32 pixels
    // in.
    EXPECT_EQ(canvas.sink.base, canvas.bits + (Height - 1) * Width);
    canvas.putPixel(0, 0, 0xFF0000AA);
    canvas.putPixel(0, Height - 1, 0xFF0000BB);
    // Picture row 1 is memory row 3, so this pixel lands at index 3 * 8 + 3 = 27, while getPixel
    // finds it again by its picture coordinates.
    canvas.putPixel(3, 1, 0xFF0000CC);
    EXPECT_EQ(canvas.getPixel(3, 1), 0xFF0000CCu);
    canvas.endDraw();
    EXPECT_EQ(memoryRow(canvas, Height - 1, 0), 0xFF0000AAu);
    EXPECT_EQ(memoryRow(canvas, 0, 0), 0xFF0000BBu);
    EXPECT_EQ(memoryRow(canvas, Height - 2, 3), 0xFF0000CCu);
}

TEST(ScreenCanvas, FullWidthFillSkipsTheChainOthersDoNot) {
    ScreenCanvas canvas(nullptr, Width, Height);
    canvas.drawEnabled = true;
    struct Case {
        int x0;
        bool throughChain;
    };
    // Starting at x 0 covers the full width and writes straight to memory. Starting at 1 sends the
    // pixels through the chain, where the colour key drops them all.
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        fillMemory(canvas, 0x00000000);
        ASSERT_EQ(canvas.beginDraw(), 0);
        // A stage that drops every pixel of this colour.
        canvas.pushOp(OpColorKey, 0x00123456);
        canvas.fillRect(c.x0, 2, Width - 1, 3, 0x00123456);
        canvas.endDraw();
        for (int row = 0; row < Height; ++row) {
            // Picture rows 2 and 3 are memory rows 2 and 1.
            const bool filledRow = row == Height - 3 || row == Height - 4;
            for (int x = 0; x < Width; ++x) {
                const bool filled = filledRow && x >= c.x0 && !c.throughChain;
                ASSERT_EQ(memoryRow(canvas, row, x), filled ? 0x00123456u : 0u)
                    << "x0 " << c.x0 << " row " << row << " x " << x;
            }
        }
    }
}

TEST(ScreenCanvas, FullWidthFillKeepsToTheRows) {
    ScreenCanvas canvas(nullptr, Width, Height);
    fillMemory(canvas, 0);
    // Only row 0 of rows -3 to 0 exists, and only row 4 of rows 4 to 9 below. These full-width
    // fills write even though beginDraw was not called.
    canvas.fillRect(0, -3, Width - 1, 0, 0x00ABCDEF);
    canvas.fillRect(0, Height - 1, Width - 1, Height + 4, 0x00FEDCBA);
    EXPECT_EQ(memoryRow(canvas, Height - 1, Width - 1), 0x00ABCDEFu);
    // The neighbouring row must stay untouched, which shows that the fill was cut at the edge and
    // not shifted into the canvas.
    EXPECT_EQ(memoryRow(canvas, Height - 2, 0), 0u);
    EXPECT_EQ(memoryRow(canvas, 0, 0), 0x00FEDCBAu);
}

TEST(ScreenCanvas, ResizeDiscardsTheContentsEvenAtTheSameSize) {
    ScreenCanvas canvas(nullptr, Width, Height);
    fillMemory(canvas, 0xFFFFFFFF);
    canvas.drawEnabled = true;
    ASSERT_EQ(canvas.beginDraw(), 0);
    // The size is unchanged, yet the pixels must come back as zero and the drawing begun above
    // must be over, so the next putPixel does nothing until beginDraw is called again.
    canvas.resize(Width, Height);
    // Drawing state ended with the old memory.
    canvas.putPixel(0, 0, 0xFF00FF00);
    for (int i = 0; i < Width * Height; ++i) {
        ASSERT_EQ(canvas.bits[i], 0u) << i;
    }
    canvas.resize(3, 2);
    EXPECT_EQ(canvas.width, 3);
    EXPECT_EQ(canvas.height, 2);
    ASSERT_EQ(canvas.beginDraw(), 0);
    canvas.putPixel(2, 0, 0xFF00FF00);
    canvas.endDraw();
    // The top row of a canvas two high is memory row 1, so the pixel at 2, 0 has index 5.
    EXPECT_EQ(canvas.bits[1 * 3 + 2], 0xFF00FF00u);
}

TEST(ScreenCanvas, EmptyCanvasDrawsNothing) {
    ScreenCanvas canvas(nullptr, 0, 0);
    canvas.drawEnabled = true;
    // An empty canvas still accepts beginDraw. It is the calls after it that must find nothing to
    // write.
    ASSERT_EQ(canvas.beginDraw(), 0);
    canvas.putPixel(0, 0, 1);
    // The right edge of -1 is width - 1 for a width of zero, so this is the full-width case with
    // no columns.
    canvas.fillRect(0, 0, -1, 0, 1);
    canvas.present(0, 0, 0, 0);
    canvas.endDraw();
    // There is no pixel to read, so getPixel gives its fixed answer for that.
    EXPECT_EQ(canvas.getPixel(0, 0), 0xDEADBEEFu);
}

struct HeadlessScreenTest : ::testing::Test {
    // Declared first so that it is destroyed last: the window clears its entry in this record when
    // it goes.
    HeadlessParent parent;
    std::unique_ptr<Window> window;
    std::unique_ptr<ScreenCanvas> canvas;
    // Points to the same object that window owns, so it must not be deleted and is no longer valid
    // once window is reset.
    HeadlessWindow* headless = nullptr;

    void SetUp() override {
        initHeadlessParent(parent, 0, 0);
        window.reset(createPlatformWindow(&parent, "editor", nullptr, Width, Height, nullptr));
        // The factory returns a plain Window. The headless type is reached through the parent
        // record, where the window publishes itself.
        headless = parent.window;
        ASSERT_NE(headless, nullptr);
        ASSERT_EQ(static_cast<Window*>(headless), window.get());
        canvas.reset(createScreenCanvas(window.get(), Width, Height));
        canvas->drawEnabled = true;
    }
};

TEST_F(HeadlessScreenTest, PresentIsRecordedAndPixelsReadBackTopFirst) {
    ASSERT_EQ(canvas->beginDraw(), 0);
    canvas->fillRect(0, 0, Width - 1, Height - 1, 0);
    canvas->putPixel(0, 0, 0x00FF0000);
    canvas->putPixel(Width - 1, Height - 1, 0x000000FF);
    canvas->endDraw();
    canvas->present(0, 0, 0, 0);
    // Rectangles are recorded just as they were passed, in call order.
    canvas->present(2, 1, 5, 3);
    ASSERT_EQ(headless->presentedCount(), 2);
    const PresentedRect first = headless->presented(0);
    const PresentedRect second = headless->presented(1);
    EXPECT_EQ(std::vector<int>({first.x0, first.y0, first.x1, first.y1}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>({second.x0, second.y0, second.x1, second.y1}), (std::vector<int>{2, 1, 5, 3}));
    std::vector<std::uint32_t> image(Width * Height);
    // The image is read back top row first, the reverse of the canvas's own memory, so index 0 is
    // the top left pixel.
    ASSERT_TRUE(headless->readScreen(image.data(), Width, Height));
    EXPECT_EQ(image[0], 0x00FF0000u);
    EXPECT_EQ(image[Width * Height - 1], 0x000000FFu);
    // A size other than the presented one is refused, even though it differs by a single column.
    EXPECT_FALSE(headless->readScreen(image.data(), Width + 1, Height));
    headless->clearPresented();
    EXPECT_EQ(headless->presentedCount(), 0);
}

TEST_F(HeadlessScreenTest, EitherMayGoFirst) {
    window.reset();
    // The window is already gone, so this present has nowhere to go and must simply do nothing.
    canvas->present(0, 0, 1, 1);
    canvas.reset();
    EXPECT_EQ(parent.window, nullptr);
}

TEST(PlatformChoice, HeadlessRecordGivesAHeadlessWindow) {
    HeadlessParent parent;
    initHeadlessParent(parent, 0, 0);
    // The factory is given nothing but the parent record to tell it that a headless window is
    // wanted.
    std::unique_ptr<Window> window(createPlatformWindow(&parent, nullptr, nullptr, 4, 4, nullptr));
    EXPECT_EQ(window->getNativeHandle()->kind, NativeHeadless);
    EXPECT_TRUE(window->isChild);
    EXPECT_EQ(window->name, "window");
}

} // namespace
