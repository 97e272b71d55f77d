#include "editor/synth_editor.h"

#include "editor/synth_plugin.h"
#include "skin/skin.h"
#include "widgets/view.h"

SynthEditor::SynthEditor(SynthPlugin* synth)
    : EditorBase(synth), parameterListener(this), optionListener(this), commandListener(this),
      pageTabListener(this), choiceListBuilder(this), programListBuilder(this) {
    // The panel is exactly as large as its background.
    rect = {0, 0, static_cast<std::int16_t>(panelBackgroundImage.height),
            static_cast<std::int16_t>(panelBackgroundImage.width)};
    const int n = synth->parameterCount > 0 ? synth->parameterCount : 0;
    controls = new Control*[n];
    valueLabels = new Label*[n];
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
        for (int i = synth->parameterCount - 1; i >= 0; --i) {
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
    // The panel's views join the root here once the layout exists; until
    // then the root stays empty.
    // The first idle after opening refreshes the program displays.
    lastProgram = -1;
    return true;
}

void SynthEditor::close() {
    clearBindings();
    // Forgotten before it goes, so nothing reached while the tree is torn
    // down sees a half-destroyed panel.
    View* root = rootView;
    rootView = nullptr;
    if (root)
        root->release();
}

// No control is bound before the panel is built, so an automated value has
// nothing to move yet.
void SynthEditor::setParameter(int, float) {}
