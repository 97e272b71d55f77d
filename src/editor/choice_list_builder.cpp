// The item list a parameter choice opens: two columns of the parameter's
// values under the button, built afresh at every opening so that the texts
// are always the synthesizer's latest.
#include "editor/list_items.h"
#include "editor/synth_editor.h"

#include "draw/font.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/radio_group.h"

namespace {

constexpr int listWidth = 120;
constexpr int itemHeight = 12;
constexpr int itemWidth = listWidth / 2 - 1;
constexpr int glideModeParameter = 97;
constexpr int voiceModeParameter = 89;

// Pairs by item: the first text while the voice mode is at 0.1 or more, the
// second below it.
constexpr const char* glideModeTexts[] = {"Follow",   "Normal", "Retain",
                                          "Fingered", "Voice",  "Afingered"};
constexpr int glideModeItems = 3;

// Rows of the list's panel, two items to a row.
int rowsFor(int items) {
    return items / 2 + items % 2;
}

// As many items as the window has room for below the list's top: a
// synthesizer that reports a huge step count gets a list that ends inside
// the window instead of millions of labels.
int itemsThatFit(int top, int windowBottom) {
    const int rows = (windowBottom - top - 2) / itemHeight;
    return rows > 0 ? 2 * rows : 0;
}

Label* makeItem(int i, const char* text) {
    const int col = i % 2;
    const int row = i / 2;
    const Rect bounds = {itemWidth * col + 1, itemHeight * row + 1, itemWidth * col + itemWidth + 1,
                         itemHeight * row + itemHeight + 1};
    return makeListItem(bounds, text);
}

} // namespace

void ChoiceListBuilder::popupChanged(ViewContext*, PopupButton* button) {
    if (!button->focused) {
        editor->accessiblePanel.noteList(button, AccChangeHidden);
        button->setPopup(nullptr);
        return;
    }
    SynthCalls& calls = editor->synthCalls;
    const int index = button->tag;
    const Rect under = button->bounds;
    const Rect start = {under.left, under.bottom, under.right, under.bottom + 1};
    auto* list = new RadioGroup(&start, button, 0);
    button->setPopupAndRelease(list);

    int count = calls.stepCount(index);
    const int fit = itemsThatFit(under.bottom, topOf(button)->bounds.bottom);
    if (count > fit) {
        count = fit;
    }
    // The list keeps the size of its panel: a press below the panel is one
    // outside the list, and reaches the control the user sees there.
    const int left = under.left - (listWidth - (under.right - under.left)) / 2;
    const int height = rowsFor(count) * itemHeight + 2;
    list->bounds = {left, under.bottom, left + listWidth, under.bottom + height};

    View* backdrop = list->backdrop();
    backdrop->removeAllChildren();
    const Rect panelBounds = {0, 0, listWidth, height};
    auto* panel = new Panel(&panelBounds);
    backdrop->adoptChild(panel);
    panel->filled = true;
    panel->fillColor = colorGrey10;
    panel->framed = true;
    panel->frameColor = colorGrey57;

    for (int i = 0; i < count; ++i) {
        SynthText written;
        const char* text;
        if (index == glideModeParameter && i < glideModeItems) {
            const bool voiced = calls.getParameterValue(voiceModeParameter) >= 0.1f;
            text = glideModeTexts[2 * i + (voiced ? 0 : 1)];
        } else {
            // One step has a single item, at 0, rather than 0 / 0.
            const int steps = calls.stepCount(index);
            const float value =
                steps == 1 ? 0.0f : static_cast<float>(static_cast<double>(i) / (steps - 1));
            written = calls.choiceText(index, value);
            text = written.chars;
        }
        list->adoptChild(makeItem(i, text));
    }
    editor->accessiblePanel.noteList(button, AccChangeShown);
}
