#include "editor/synth_editor.h"

#include "skin/skin.h"
#include "widgets/view.h"

SynthEditor::SynthEditor(SynthPlugin* synth)
    : EditorBase(synth), parameterListener(this), optionListener(this), commandListener(this),
      pageTabListener(this), choiceListBuilder(this), programListBuilder(this) {
    // The panel is exactly as large as its background.
    rect = {0, 0, static_cast<std::int16_t>(panelBackgroundImage.height),
            static_cast<std::int16_t>(panelBackgroundImage.width)};
    controls = new Control*[parameterTableSize];
    valueLabels = new Label*[parameterTableSize];
    clearBindings();
}

SynthEditor::~SynthEditor() {
    delete[] controls;
    delete[] valueLabels;
    controls = nullptr;
    valueLabels = nullptr;
    SynthEditor::close();
}

void SynthEditor::clearBindings() {
    if (controls) {
        for (int i = parameterTableSize - 1; i >= 0; --i) {
            valueLabels[i] = nullptr;
            controls[i] = nullptr;
        }
    }
    infoBox = nullptr;
    infoLine1 = nullptr;
    infoLine2 = nullptr;
    voicesLabel = nullptr;
    programNumberLabel = nullptr;
    programNameLabel = nullptr;
    programSelector = nullptr;
}

bool SynthEditor::open(void* parentWindow) {
    close();
    systemWindow = parentWindow;
    const Rect bounds = {0, 0, rect.right, rect.bottom};
    rootView = new View(&bounds, parentWindow, &rootOwner);
    if (rootView->window) {
        rootView->window->accessibleTree = &accessiblePanel;
    }
    buildPanel(rootView);
    // The new voice label starts at "0": the first idle writes the count into
    // it even when the count is what it was when the editor was closed.
    lastVoiceCount = -1;
    // The page shown when the editor was last closed comes back.
    const int page = currentPage & 3;
    currentPage = 0;
    showPage(page);
    return true;
}

void SynthEditor::close() {
    // Nothing may ask about the panel while it goes.
    if (rootView && rootView->window) {
        rootView->window->accessibleTree = nullptr;
    }
    clearBindings();
    // Forgotten before it goes, so nothing reached while the tree is torn
    // down sees a half-destroyed panel.
    View* root = rootView;
    rootView = nullptr;
    if (root) {
        root->release();
    }
}

Control* SynthEditor::boundControl(int index) const {
    if (!controls || index < 0 || index >= parameterTableSize) {
        return nullptr;
    }
    return controls[index];
}
