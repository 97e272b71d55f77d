#include "editor/editor_base.h"

#include "widgets/view.h"

EditorBase::EditorBase(SynthPlugin* synth)
    : EditorInterface(synth), synthCalls(synth, static_cast<EditorInterface*>(this)) {}

bool EditorBase::getRect(EditorRect** out) {
    *out = &rect;
    return true;
}

// The root is held while its window pumps: a message dispatched there may
// close the editor, and the window must not be destroyed inside its own pump.
void EditorBase::idle() {
    View* root = rootView;
    if (!root)
        return;
    if (root->window) {
        // An X11 window has a display connection of its own that the host's
        // loop never drains; elsewhere this delivers nothing.
        root->refCount += 1;
        root->window->pumpOwnEvents();
        const bool closed = rootView != root;
        root->release();
        if (closed)
            return;
    }
    root->update();
}

void EditorBase::modalIdle() {
    if (View* root = rootView; root && root->window) {
        root->refCount += 1;
        root->window->pumpMessages(0);
        if (rootView == root)
            root->window->sleep(1.0f);
        root->release();
    }
    synthCalls.synthIdle();
    idle();
}
