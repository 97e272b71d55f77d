// The program selector's list: every time it opens, a fresh grid of all 128
// program names, six columns wide, centred in the window below the selector.
// What is chosen there reaches the command listener when the list closes.
#include "draw/font.h"
#include "editor/list_items.h"
#include "editor/synth_editor.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/radio_group.h"

namespace {

constexpr int programCount = 128;
constexpr int columns = 6;
constexpr int listWidth = 660;
constexpr int cellWidth = listWidth / columns;
constexpr int cellHeight = 16;
constexpr int rows = programCount / columns + 1;

// Program n's cell in the grid, row by row.
Label* makeItem(int program, const char* name) {
    const int x = cellWidth * (program % columns);
    const int y = cellHeight * (program / columns);
    const Rect bounds = {x, y, x + cellWidth, y + cellHeight};
    return makeListItem(bounds, name);
}

} // namespace

void ProgramListBuilder::popupChanged(ViewContext*, PopupButton* button) {
    if (!button->focused) {
        editor->accessiblePanel.noteList(button, AccChangeHidden);
        button->setPopup(nullptr);
        return;
    }
    const View* root = topOf(button);
    const int left = (root->bounds.right - root->bounds.left - listWidth) / 2;
    const int top = button->bounds.bottom;
    const Rect start = {left, top, left + listWidth, top + 1};
    auto* list = new RadioGroup(&start, button, 0);
    button->setPopupAndRelease(list);
    list->bounds.bottom = top + rows * cellHeight;

    View* backdrop = list->backdrop();
    backdrop->removeAllChildren();
    const Rect panelBounds = {0, 0, listWidth, rows * cellHeight};
    auto* panel = new Panel(&panelBounds);
    backdrop->adoptChild(panel);
    panel->filled = true;
    panel->fillColor = colorGrey10;
    panel->framed = true;
    panel->frameColor = colorGrey57;

    // Read afresh at every opening, so the names are always the current ones.
    for (int i = 0; i < programCount; ++i) {
        list->adoptChild(makeItem(i, editor->synthCalls.readProgramNameAt(0, i).chars));
    }
    editor->accessiblePanel.noteList(button, AccChangeShown);
}
