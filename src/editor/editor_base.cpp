#include "editor/editor_base.h"

#include "widgets/scoped_retain.h"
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
    if (!root) {
        return;
    }
    ScopedRetain held(root);
    if (root->window) {
        // An X11 window has a display connection of its own that the host's
        // loop never drains; elsewhere this delivers nothing.
        root->window->pumpOwnEvents();
        if (rootView != root) {
            return;
        }
    }
    root->update();
}

void EditorBase::modalIdle() {
    if (View* root = rootView; root && root->window) {
        ScopedRetain held(root);
        root->window->pumpMessages(0);
        if (rootView == root) {
            root->window->sleep(1.0f);
        }
    }
    synthCalls.synthIdle();
    idle();
}
