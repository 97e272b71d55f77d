// The editor as the synthesizer sees it, and the shared base every editor
// builds on. The synthesizer reads EditorRect and calls through the virtual
// table directly, so field order, widths and the order of virtuals are fixed.
#pragma once

#include <cstdint>

#include "editor/synth_calls.h"
#include "widgets/modal_owner.h"

class View;

struct EditorRect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};
static_assert(sizeof(EditorRect) == 8);

class EditorInterface {
  public:
    explicit EditorInterface(SynthPlugin* synth) : synth(synth) {}
    virtual ~EditorInterface() = default;
    virtual bool getRect(EditorRect** out) = 0;
    virtual bool open(void* parentWindow) {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() {}
    virtual void idle() {}
    virtual void setParameter(int index, float value) = 0;

    EditorInterface(const EditorInterface&) = delete;
    EditorInterface& operator=(const EditorInterface&) = delete;

    void* systemWindow = nullptr;
    // Not called directly: EditorBase's synthCalls is the way in.
    SynthPlugin* synth;
};

class EditorBase : public EditorInterface {
  public:
    explicit EditorBase(SynthPlugin* synth);
    bool getRect(EditorRect** out) override;
    // Repaints the dirty views of the open panel and presents them.
    void idle() override;
    // Called once per pass of a control's mouse-tracking loop, so that the
    // host, the synthesizer and the panel keep running while the mouse is held.
    virtual void modalIdle();

    EditorRect rect = {};
    View* rootView = nullptr;
    // Every call into the synthesizer goes through here.
    SynthCalls synthCalls;

  protected:
    // The root view's way back to modalIdle. A member rather than a second
    // base class, so the virtual table the synthesizer calls stays as it is.
    struct RootOwner final : ModalOwner {
        explicit RootOwner(EditorBase* editor) : editor(editor) {}
        void modalIdle() override { editor->modalIdle(); }
        EditorBase* editor;
    };
    RootOwner rootOwner{this};
};
