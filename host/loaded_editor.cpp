/*
 * Brings the module up in fixed steps (load, make the editor, check its rectangle); a failed step
 * returns at once and leaves what already exists to the destructor.
 */
#include "loaded_editor.h"

#include "editor/editor_base.h"
#include "synth/reference_synth.h"

LoadedEditor::~LoadedEditor() {
    // Null when the load or getgui failed, so there is no editor to delete.
    if (made) {
        synth.deleteEditor();
    }
    module.unload();
}

bool LoadedEditor::start(const std::string& path, std::string& error) {
    if (!module.load(path)) {
        error = module.error();
        return false;
    }
    made = module.getgui()(&synth);
    if (!made) {
        error = "getgui in " + path + " gave no editor";
        return false;
    }
    EditorRect* rect = nullptr;
    if (!made->getRect(&rect) || !rect || rect->right <= rect->left || rect->bottom <= rect->top) {
        error = "the editor reports no usable rectangle";
        return false;
    }
    panelWidth = rect->right - rect->left;
    panelHeight = rect->bottom - rect->top;
    return true;
}
