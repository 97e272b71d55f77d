// The six small objects through which the panel's controls report to the
// editor. Each is embedded in the editor and only points back to it, so it
// lives exactly as long as the editor and outlives every control.
#pragma once

#include "widgets/control.h"
#include "widgets/popup_listener.h"

class SynthEditor;

struct EditorControlListener : ControlListener {
    explicit EditorControlListener(SynthEditor* editor) : editor(editor) {}
    SynthEditor* editor;
};

struct EditorPopupListener : PopupListener {
    explicit EditorPopupListener(SynthEditor* editor) : editor(editor) {}
    SynthEditor* editor;
};

// A parameter control changed: the value goes to the synthesizer, and the
// parameter's name and value text to the info lines.
struct ParameterListener final : EditorControlListener {
    using EditorControlListener::EditorControlListener;
    void valueChanged(ViewContext* ctx, Control* control) override;
};

// One of the six global options was switched.
struct OptionListener final : EditorControlListener {
    using EditorControlListener::EditorControlListener;
    void valueChanged(ViewContext* ctx, Control* control) override;
};

// The header's command buttons and the program selector: steps and selects
// programs, has the synthesizer load, save and clear, and reports in the info
// lines (command_listener.cpp; the tags are in command_listener.h).
struct CommandListener final : EditorControlListener {
    using EditorControlListener::EditorControlListener;
    void valueChanged(ViewContext* ctx, Control* control) override;
};

// A page tab was clicked: its tag is the page.
struct PageTabListener final : EditorControlListener {
    using EditorControlListener::EditorControlListener;
    void valueChanged(ViewContext* ctx, Control* control) override;
};

// The item list of a parameter choice, built afresh at every opening.
struct ChoiceListBuilder final : EditorPopupListener {
    using EditorPopupListener::EditorPopupListener;
    void popupChanged(ViewContext* ctx, PopupButton* button) override;
};

// The program selector's list of all 128 programs, built afresh at every
// opening.
struct ProgramListBuilder final : EditorPopupListener {
    using EditorPopupListener::EditorPopupListener;
    void popupChanged(ViewContext* ctx, PopupButton* button) override;
};
