// A Window without a display, for tests, snapshots and scripting. The caller
// injects events and scripts the input state; time is a timeline of input
// states that advances one step per sleep, so a control's mouse-tracking loop
// (sample, pump, sleep, repeat) sees one scripted state per pass. What the
// screen canvas presents is recorded and its pixels can be read back.
//
// The scripting operations are virtual so that a host that loaded the module
// reaches the module's own code through the table, as it does for the editor.
#pragma once

#include "window/accessible_tree.h"
#include "window/headless/headless_parent.h"
#include "window/window.h"

#include <cstdint>
#include <vector>

class HeadlessScreen;

// The input state at one step: buttons and modifiers, cursor in screen
// coordinates.
struct HeadlessInput {
    KeyState keys;
    std::int32_t cursorX;
    std::int32_t cursorY;
};

// One present call, inclusive corners as given to present.
struct PresentedRect {
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t x1;
    std::int32_t y1;
};

class HeadlessWindow : public Window {
  public:
    // With a parent record the window counts as a child and publishes itself
    // in the record while it lives.
    HeadlessWindow(HeadlessParent* parent, const char* name, void* userData, int width, int height,
                   WindowEventHandler handler);
    ~HeadlessWindow() override;

    // Delivers the posted events the code selects (0 all, EvPaint, EvKeyDown,
    // EvKeyUp, any other value that one event code), oldest first. A posted
    // quit, taken only by pumpMessages(0), ends the pump with its exit code
    // and closes the window.
    int pumpMessages(int code) override;
    // Advances the timeline by one step; no real time passes.
    void sleep(float milliseconds) override;
    void getCursorPos(int xy[2]) override;
    void setCursorPos(const int xy[2]) override;
    void getScreenRect(int rect[4]) override;
    void center() override;
    void applyRect() override;
    void updateKeyState() override;
    NativeHandle* getNativeHandle() override;

    // Sends an event at once, as the platform's event source would: pointer
    // codes take a PointPayload and get the double-click fallback, an EvPaint
    // with an empty rectangle is dropped. Returns the handler's result.
    virtual int inject(std::uint32_t code, void* payload);
    // Queues an event for the next pumpMessages; the payload is copied.
    virtual void post(std::uint32_t code, void* payload);
    virtual void postQuit(int exitCode);

    // The input state now, replaced by the next timeline step on each sleep.
    virtual void setInput(const HeadlessInput& input);
    virtual HeadlessInput input();
    // Input states for the coming steps, the first taking effect at the next
    // sleep. The last state stays once the timeline runs out.
    virtual void setTimeline(const HeadlessInput* steps, int count);
    // Steps taken so far (sleep calls).
    virtual int stepCount();

    virtual int presentedCount();
    virtual PresentedRect presented(int index);
    virtual void clearPresented();
    // Copies the screen canvas's pixels, top row first, into pixels (room for
    // width x height). False when no canvas is attached or the size differs.
    virtual bool readScreen(std::uint32_t* pixels, int width, int height);

    // Publishes dump in the parent record for as long as this window lives;
    // the view tree on the window (its userData) gives it to the host.
    void publishViewDump(HeadlessViewDump dump);

    // Called by the headless screen surface.
    void attachScreen(HeadlessScreen* screen);
    void detachScreen(HeadlessScreen* screen);
    void recordPresent(const PresentedRect& area);

    // The notes for assistive technology are kept, in order, so that tests
    // can see what a screen reader would have been told.
    struct AccessibleNote {
        AccessibleChange change;
        std::int32_t id;
    };
    void noteAccessibleChange(AccessibleChange change, std::int32_t id) override;
    const std::vector<AccessibleNote>& accessibleNotes() const { return notes; }
    void clearAccessibleNotes() { notes.clear(); }

  private:
    struct PostedEvent {
        std::uint32_t code;
        bool quit;
        std::int32_t values[4];
        float delta;
    };
    int deliver(PostedEvent& event);

    HeadlessParent* parent;
    HeadlessScreen* screen = nullptr;
    HeadlessInput current = {};
    std::vector<HeadlessInput> timeline;
    std::size_t nextStep = 0;
    int steps = 0;
    std::vector<PostedEvent> queue;
    std::vector<PresentedRect> presents;
    std::vector<AccessibleNote> notes;
};
