// The six small objects through which the panel's controls report to the
// editor. Each is embedded in the editor and only points back to it, so it
// lives exactly as long as the editor and outlives every control.
#pragma once

class SynthEditor;

struct EditorListener {
    explicit EditorListener(SynthEditor* editor) : editor(editor) {}
    SynthEditor* editor;
};

struct ParameterListener : EditorListener {
    using EditorListener::EditorListener;
};
struct OptionListener : EditorListener {
    using EditorListener::EditorListener;
};
struct CommandListener : EditorListener {
    using EditorListener::EditorListener;
};
struct PageTabListener : EditorListener {
    using EditorListener::EditorListener;
};
struct ChoiceListBuilder : EditorListener {
    using EditorListener::EditorListener;
};
struct ProgramListBuilder : EditorListener {
    using EditorListener::EditorListener;
};
