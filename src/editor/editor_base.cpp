#include "editor/editor_base.h"

#include "editor/synth_plugin.h"

EditorBase::EditorBase(SynthPlugin* synth) : EditorInterface(synth) {
    if (synth) {
        synth->flags |= HasEditor;
        synth->editor = this;
    }
}

bool EditorBase::getRect(EditorRect** out) {
    *out = &rect;
    return true;
}

void EditorBase::modalIdle() {
    if (synth)
        synth->synthIdle();
    idle();
}
