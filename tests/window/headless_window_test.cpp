/*
 * Drives a headless window with scripted events and input, and checks what reaches its handler.
 * Injected events are handled at once, while posted ones wait in a queue until pumpMessages lets
 * them through. The event log is passed as the window's user data, and the handler writes each
 * event there for comparison with an expected list. Button, modifier and cursor state takes a
 * separate path: the test sets what the device reports, and updateKeyState brings it into the
 * window's keys. The two paths meet at a left press, which makes the button read as down until a
 * later pump or button event, even if the device says it is up.
 */
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

#include "event_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

HeadlessInput at(int x, int y, bool left, bool shift = false) {
    // Value initialisation leaves each key that is not set below released.
    HeadlessInput input = {};
    input.keys.leftButton = left;
    input.keys.shift = shift;
    input.cursorX = x;
    input.cursorY = y;
    return input;
}

struct HeadlessWindowTest : ::testing::Test {
    // Must stay declared before the window. Members are destroyed in reverse order, and the dying
    // window still sends EvDestroy to this log.
    EventLog log;
    HeadlessWindow window{nullptr, "editor", &log, 680, 420, EventLog::handle};
};

TEST_F(HeadlessWindowTest, StartsLikeAnyWindow) {
    EXPECT_EQ(window.name, "editor");
    EXPECT_TRUE(window.isOpen);
    EXPECT_TRUE(window.created);
    EXPECT_FALSE(window.isChild);
    int rect[4];
    window.getScreenRect(rect);
    EXPECT_EQ(std::vector<int>(rect, rect + 4), (std::vector<int>{0, 0, 680, 420}));
    NativeHandle* native = window.getNativeHandle();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->kind, NativeHeadless);
    EXPECT_EQ(native->window, &window);
}

TEST_F(HeadlessWindowTest, UnnamedWindowIsCalledWindow) {
    // The null name selects the default. The null handler is fine here because the test sends this
    // window no events.
    HeadlessWindow unnamed(nullptr, nullptr, nullptr, 1, 1, nullptr);
    EXPECT_EQ(unnamed.name, "window");
}

TEST_F(HeadlessWindowTest, DoubleClickNotTakenIsFollowedByThePress) {
    struct Case {
        std::uint32_t twice;
        std::uint32_t press;
    };
    for (const Case& c :
         {Case{EvLeftDouble, EvLeftDown}, Case{EvMiddleDouble, EvMiddleDown}, Case{EvRightDouble, EvRightDown}}) {
        for (int answer : {0, 1}) {
            log.events.clear();
            log.answer = answer;
            PointPayload point{12, 34};
            // The return value is the handler's own answer. On 0 the window goes on to deliver the
            // plain press at the same point; on 1 the double click counts as taken and nothing
            // follows.
            EXPECT_EQ(window.inject(c.twice, &point), answer);
            std::vector<LoggedEvent> expected = {pointEvent(c.twice, 12, 34)};
            if (answer == 0) {
                expected.push_back(pointEvent(c.press, 12, 34));
            }
            EXPECT_EQ(log.events, expected) << "code " << c.twice << " answer " << answer;
        }
    }
}

TEST_F(HeadlessWindowTest, PointerCoordinatesAreUnsigned16Bit) {
    // Negative coordinates wrap modulo 65536: -3 arrives as 65533 and -1 as 65535.
    PointPayload left{-3, -1};
    window.inject(EvMouseMove, &left);
    EXPECT_EQ(log.events, std::vector<LoggedEvent>{pointEvent(EvMouseMove, 65533, 65535)});
}

TEST_F(HeadlessWindowTest, EmptyPaintIsDropped) {
    // Left equals right, so the area has no width, though it is 20 high. That is enough for it to
    // be dropped.
    RectPayload empty{10, 20, 10, 40};
    RectPayload area{10, 20, 30, 40};
    window.inject(EvPaint, &empty);
    window.inject(EvPaint, &area);
    EXPECT_EQ(log.events, std::vector<LoggedEvent>{rectEvent(10, 20, 30, 40)});
}

TEST_F(HeadlessWindowTest, PostedEventsWaitForThePumpAndItsFilter) {
    float notch = -2.0f;
    PointPayload point{5, 6};
    window.post(EvKeyUp, valuePayload('A'));
    window.post(EvWheel, &notch);
    window.post(EvKeyDown, valuePayload('B'));
    window.post(EvLeftDouble, &point);
    EXPECT_TRUE(log.events.empty());

    // A filter picks its events out of the middle of the queue. Those passed over stay there in
    // their posted order.
    EXPECT_EQ(window.pumpMessages(EvKeyDown), 0);
    EXPECT_EQ(log.events, std::vector<LoggedEvent>{valueEvent(EvKeyDown, 'B')});

    log.events.clear();
    // Zero means no filter. The log answers 0 to the double click, so a fourth event, the plain
    // press, follows the three that were left.
    EXPECT_EQ(window.pumpMessages(0), 0);
    EXPECT_EQ(log.events, (std::vector<LoggedEvent>{valueEvent(EvKeyUp, 'A'), wheelEvent(-2.0f),
                                                    pointEvent(EvLeftDouble, 5, 6), pointEvent(EvLeftDown, 5, 6)}));
    log.events.clear();
    // A further pump finds nothing, which shows that delivered events leave the queue.
    EXPECT_EQ(window.pumpMessages(0), 0);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(HeadlessWindowTest, QuitEndsThePumpWithItsCode) {
    window.post(EvKeyDown, valuePayload('A'));
    window.postQuit(7);
    window.post(EvKeyDown, valuePayload('B'));
    // A filtered pump leaves the quit waiting.
    EXPECT_EQ(window.pumpMessages(EvKeyUp), 0);
    EXPECT_TRUE(window.isOpen);
    // The unfiltered pump delivers A, then meets the quit and returns its code at once, leaving B
    // in the queue.
    EXPECT_EQ(window.pumpMessages(0), 7);
    EXPECT_FALSE(window.isOpen);
    EXPECT_EQ(log.events, std::vector<LoggedEvent>{valueEvent(EvKeyDown, 'A')});
    // The quit was used up, so pumping again returns 0 and delivers B, although isOpen is already
    // false.
    EXPECT_EQ(window.pumpMessages(0), 0);
    EXPECT_EQ(log.events.size(), 2u);
}

// The loop a control runs while it tracks the mouse: it ends when the
// scripted release arrives, one step per pass.
TEST_F(HeadlessWindowTest, TimelineDrivesATrackingLoop) {
    const std::vector<HeadlessInput> steps = {at(100, 50, true), at(100, 40, true, true), at(90, 30, false)};
    // This state is what the first pass sees, at y 60. The timeline takes over from the first
    // sleep.
    window.setInput(at(100, 60, true));
    window.setTimeline(steps.data(), static_cast<int>(steps.size()));
    std::vector<int> seenY;
    std::vector<bool> seenShift;
    // The limit of ten passes turns a release that never arrives into a failed check instead of an
    // endless loop.
    for (int pass = 0; pass < 10; ++pass) {
        // Keys must be refreshed before the test below, since the loop would otherwise go on
        // reading the state of the previous pass.
        window.updateKeyState();
        if (!window.keys.leftButton) {
            break;
        }
        int cursor[2];
        window.getCursorPos(cursor);
        seenY.push_back(cursor[1]);
        seenShift.push_back(window.keys.shift);
        window.pumpMessages(0);
        // Sleeping is what moves the timeline on. Three sleeps bring y 50, y 40 with Shift, and
        // then the release at y 30, which ends the loop before its cursor is read.
        window.sleep(1.0f);
    }
    EXPECT_EQ(seenY, (std::vector<int>{60, 50, 40}));
    EXPECT_EQ(seenShift, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(window.stepCount(), 3);
    // The last state stays once the timeline is used up.
    window.sleep(1.0f);
    EXPECT_EQ(window.input().cursorX, 90);
}

// The device says the button is up throughout; only the press the window
// delivered makes it read down, until what each row does next.
TEST_F(HeadlessWindowTest, ALeftPressReadsDownUntilThePumpOrAnotherButton) {
    struct Case {
        const char* after;
        std::uint32_t press;
        std::function<void()> next;
        bool stillDown;
    };
    PointPayload point{5, 6};
    // The lambdas refer to the fixture's window and the local point, both of which outlive the
    // loop. Even a pump whose filter lets only paints through ends the hold.
    const Case cases[] = {
        {"nothing yet", EvLeftDown, [] {}, true},
        {"a second sample", EvLeftDown, [&] { window.updateKeyState(); }, true},
        {"a move", EvLeftDown, [&] { window.inject(EvMouseMove, &point); }, true},
        {"a pump", EvLeftDown, [&] { window.pumpMessages(0); }, false},
        {"a pump for paints only", EvLeftDown, [&] { window.pumpMessages(EvPaint); }, false},
        {"the release", EvLeftDown, [&] { window.inject(EvLeftUp, &point); }, false},
        {"a right press", EvLeftDown, [&] { window.inject(EvRightDown, &point); }, false},
        {"a double click", EvLeftDouble, [] {}, true},
        {"a right press alone", EvRightDown, [] {}, false},
    };
    for (const Case& c : cases) {
        // All rows share one window, so this pump ends a press still held from the row before.
        window.pumpMessages(0);
        // The device reports the left button up and Shift down, so a left button that reads down
        // can only come from the delivered press.
        window.setInput(at(5, 6, false, true));
        window.inject(c.press, &point);
        c.next();
        window.updateKeyState();
        EXPECT_EQ(window.keys.leftButton, c.stillDown) << c.after;
        // The modifiers the device reports stay as they are.
        EXPECT_TRUE(window.keys.shift) << c.after;
    }
}

// A press that came with a key reads with it while it is held, though the
// key may be up by the time the control looks.
TEST_F(HeadlessWindowTest, AHeldPressKeepsTheKeysItCameWith) {
    HeadlessInput withCtrl = at(5, 6, false);
    withCtrl.keys.ctrl = true;
    window.setInput(withCtrl);
    PointPayload point{5, 6};
    window.inject(EvLeftDown, &point);
    // Ctrl is now up on the device, so only the press itself can still supply it.
    window.setInput(at(5, 6, false));
    window.updateKeyState();
    EXPECT_TRUE(window.keys.leftButton && window.keys.ctrl && !window.keys.shift);
    // The pump ends the hold, and both the button and Ctrl go back to what the device reports.
    window.pumpMessages(0);
    window.updateKeyState();
    EXPECT_FALSE(window.keys.leftButton || window.keys.ctrl);
}

TEST_F(HeadlessWindowTest, CursorIsSetRelativeToTheWindow) {
    window.rect = {200, 100, 880, 520};
    // The window is moved away from the origin so that window and screen coordinates differ.
    // Setting the cursor to 0, 0 in the window then reads back as 200, 100 on the screen.
    window.applyRect();
    const int origin[2] = {0, 0};
    window.setCursorPos(origin);
    int cursor[2];
    window.getCursorPos(cursor);
    EXPECT_EQ(cursor[0], 200);
    EXPECT_EQ(cursor[1], 100);
}

TEST_F(HeadlessWindowTest, CentresInItsParentOrOnTheScreen) {
    HeadlessParent parent;
    initHeadlessParent(parent, 1000, 600);
    HeadlessWindow child(&parent, "editor", nullptr, 680, 420, nullptr);
    child.center();
    // Half the spare room goes on each side: (1000 - 680) / 2 is 160 and (600 - 420) / 2 is 90.
    // The right edge is 160 + 680.
    EXPECT_EQ(child.rect.left, 160);
    EXPECT_EQ(child.rect.top, 90);
    EXPECT_EQ(child.rect.right, 840);
    window.center();
    // With no parent the window is centred on a screen of 1280 by 1024, giving 300 and 302.
    EXPECT_EQ(window.rect.left, (1280 - 680) / 2);
    EXPECT_EQ(window.rect.top, (1024 - 420) / 2);
}

TEST(HeadlessWindowLife, PublishesItselfInItsParentAndSendsDestroy) {
    HeadlessParent parent;
    initHeadlessParent(parent, 0, 0);
    EventLog log;
    // Made on the heap so that it can be destroyed while the parent record and the log are still
    // there to inspect.
    auto* window = new HeadlessWindow(&parent, "editor", &log, 10, 10, EventLog::handle);
    EXPECT_EQ(parent.window, window);
    EXPECT_TRUE(window->isChild);
    delete window;
    EXPECT_EQ(parent.window, nullptr);
    EXPECT_EQ(log.events, std::vector<LoggedEvent>{valueEvent(EvDestroy, 0)});
    // The handler sets this only if the window's user data still pointed to the log and the
    // payload was null, so EvDestroy must be sent before that state is torn down.
    EXPECT_TRUE(log.destroyedWhileIntact);
}

TEST(HeadlessParentRecord, IsRecognisedByItsSignatureOnly) {
    HeadlessParent parent;
    initHeadlessParent(parent, 0, 0);
    EXPECT_EQ(headlessParentAt(&parent), &parent);
    // Changing one byte is enough for the record to be refused, though everything else in it is
    // still valid.
    parent.signature[0] = 'x';
    EXPECT_EQ(headlessParentAt(&parent), nullptr);
    EXPECT_EQ(headlessParentAt(nullptr), nullptr);
}

} // namespace
