#include "editor/editor_base.h"

#include "editor/synth_plugin.h"
#include "widgets/view.h"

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

void EditorBase::idle() {
    // An X11 window has a display connection of its own that the host's loop
    // never drains; elsewhere this delivers nothing.
    if (rootView && rootView->window)
        rootView->window->pumpOwnEvents();
    if (rootView)
        rootView->update();
}

// The pump may dispatch a message that closes the editor, so the root is
// looked at again before sleeping on its window.
void EditorBase::modalIdle() {
    if (rootView && rootView->window)
        rootView->window->pumpMessages(0);
    if (rootView && rootView->window)
        rootView->window->sleep(1.0f);
    if (synth)
        synth->synthIdle();
    idle();
}
