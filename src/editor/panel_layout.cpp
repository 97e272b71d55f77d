// The panel: background picture, header, page tabs and the four pages.
#include "editor/synth_editor.h"

#include "pixels/vec4.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/image_view.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/push_button.h"

namespace {

struct HeaderKnob {
    int index;
    int x;
    int y;
    const char* caption;
};

// Each knob has its 40 x 10 caption right below it.
constexpr HeaderKnob leftKnobs[] = {
    {0, 131, 82, "amp"},
    {2, 21, 52, "mod.a"},
    {3, 81, 52, "mod.b"},
};
constexpr HeaderKnob rightKnobs[] = {
    {4, 509, 82, "pan"},
    {5, 559, 52, "mod.a"},
    {6, 619, 52, "mod.b"},
};

// The tag tells the command listener which button was used. Tags 0, 1 and 2 belong to minus, plus
// and the program selector in buildHeader, so a new entry needs a number of its own.
struct CommandButton {
    const char* caption;
    int tag;
    Rect bounds;
};

constexpr CommandButton commandButtons[] = {
    {"load program", 3, {217, 53, 299, 67}}, {"load bank", 5, {300, 53, 382, 67}},
    {"clear", 8, {383, 53, 423, 67}},        {"wav", 7, {424, 53, 464, 67}},
    {"save program", 4, {217, 69, 299, 83}}, {"save bank", 6, {300, 69, 382, 83}},
    {"map cc", 9, {383, 69, 465, 83}},
};

// The position is the page number: it becomes the tab's tag and the index into pages, so the order
// must match the four build calls in buildPanel.
constexpr const char* pageNames[pageCount] = {"oscillator", "filter", "modulation", "control"};
constexpr Rect pageBounds = {96, 162, 672, 382};

// A dark flat box with a grey outline, as the header's displays have.
Bevel* addFramedBox(View* parent, const Rect& bounds) {
    auto* box = new Bevel(&bounds);
    parent->adoptChild(box);
    box->style = 0;
    box->bodyColor = colorGrey10;
    box->framed = true;
    box->frameColor = colorGrey30;
    return box;
}

// Text that lets its parent show through.
Label* addBareLabel(View* parent, const Rect& bounds, const char* text) {
    auto* label = new Label(&bounds, text);
    parent->adoptChild(label);
    label->textColor = colorGrey57;
    label->background->body = false;
    return label;
}

// Paints a body in the same grey as addFramedBox, so it blends into such a box and also works
// straight on the picture. The text colour is left to the caller.
Label* addDarkLabel(View* parent, const Rect& bounds, const char* text) {
    auto* label = new Label(&bounds, text);
    parent->adoptChild(label);
    label->background->style = 0;
    label->background->bodyColor = colorGrey10;
    return label;
}

// Face and caption change together, so the text never takes the colour behind it.
void markTab(PushButton* tab, bool shown) {
    tab->color = shown ? colorAccent : colorGrey10;
    tab->caption->textColor = shown ? colorGrey10 : colorGrey57;
    tab->dirty = true;
}

} // namespace

// Header, tabs and pages all hang off the background picture. A child's bounds count from its
// parent's corner, hence the picture starts at 0, 0 wherever the root itself lies.
void SynthEditor::buildPanel(View* root) {
    const Rect all = {0, 0, root->bounds.right - root->bounds.left,
                      root->bounds.bottom - root->bounds.top};
    auto* background = new ImageView(&all, &panelBackgroundImage);
    root->adoptChild(background);
    buildHeader(background);

    // Tabs are 22 high and 40 apart: tab 0 spans 162 to 184, tab 3 spans 282 to 304. The tag i is
    // what PageTabListener hands to showPage.
    for (int i = 0; i < pageCount; ++i) {
        const Rect bounds = {5, 162 + 40 * i, 87, 184 + 40 * i};
        auto* tab = new PushButton(&bounds, pageNames[i], &pageTabListener, i);
        background->adoptChild(tab);
        pageTabs[i] = tab;
    }
    for (PushButton* tab : pageTabs) {
        tab->face->style = 0;
        tab->face->framed = true;
        tab->face->frameColor = colorGrey10;
        tab->color = colorGrey10;
        tab->caption->textColor = colorGrey57;
    }
    PushButton* shownTab = pageTabs[currentPage & 3];
    shownTab->color = colorAccent;
    shownTab->caption->textColor = colorGrey10;

    // Adopted from last to first, so pages[0] becomes the background's last child. The panels must
    // exist before the build calls below fill them.
    for (int i = pageCount - 1; i >= 0; --i) {
        auto* page = new Panel(&pageBounds);
        background->adoptChild(page);
        page->filled = true;
        page->fillColor = colorGrey20;
        page->framed = true;
        page->frameColor = colorGrey10;
        page->hide();
        pages[i] = page;
    }
    buildOscillatorPage(pages[0]);
    buildFilterPage(pages[1]);
    buildModulationPage(pages[2]);
    buildControlPage(pages[3]);
    pages[0]->show();
}

// The widgets kept in members are those that change later: showInfo writes the info lines,
// refreshVoices the voice count, refreshProgram the program number, name and selector.
void SynthEditor::buildHeader(View* background) {
    auto addKnobs = [&](const auto& knobs) {
        for (const HeaderKnob& knob : knobs) {
            addKnob(background, knob.x, knob.y, knob.index);
            addCaption(background, knob.caption, knob.x, knob.y + 40, 40, 10);
        }
    };
    addKnobs(leftKnobs);
    addChoice(background, nullptr, 28, 105, 1);
    addCaption(background, "envelope mode", 28, 119, 86, 14);
    addKnobs(rightKnobs);

    infoBox = addFramedBox(background, {179, 1, 501, 35});
    const int w = infoBox->bounds.right - infoBox->bounds.left;
    const int h = infoBox->bounds.bottom - infoBox->bounds.top;
    // The box is 322 x 34, so a line is 34 / 2.5 = 13.6, cut to 13: the lines span 4 to 17 and 17
    // to 30, clear of the outline.
    const int lineHeight = static_cast<int>(h / 2.5);
    infoLine1 = addBareLabel(infoBox, {0, h / 2 - lineHeight, w, h / 2}, "Vorn");
    infoLine2 =
        addBareLabel(infoBox, {0, h / 2, w, h / 2 + lineHeight}, synthCalls.readInfoText().chars);

    Bevel* voices = addFramedBox(background, {431, 37, 491, 51});
    // Inset by one pixel in the 60 x 14 box, so that the labels' own bodies leave its outline
    // visible.
    addDarkLabel(voices, {1, 1, 39, 13}, "voices:")->textColor = colorGrey57;
    voicesLabel = addDarkLabel(voices, {38, 1, 59, 13}, "0");
    voicesHighlightColor = fromHls(0.6f, 0.5f, 0.5f).toColor();
    voicesNormalColor = fromHls(0.6f, 0.8f, 0.0f).toColor();
    voicesLabel->textColor = voicesNormalColor;

    const Rect minusBounds = {189, 37, 203, 51};
    const Rect plusBounds = {204, 37, 218, 51};
    for (auto* step : {new PushButton(&minusBounds, "-", &commandListener, 0),
                       new PushButton(&plusBounds, "+", &commandListener, 1)}) {
        background->adoptChild(step);
        setButtonColors(step, colorGrey10, colorGrey30, colorGrey57);
    }

    programNumberLabel = addDarkLabel(background, {219, 37, 245, 51}, nullptr);
    programNumberLabel->textColor = colorGrey57;
    programNumberLabel->background->framed = true;
    programNumberLabel->background->frameColor = colorGrey30;

    const Rect selectorBounds = {246, 37, 430, 51};
    // Two listeners share the selector: programListBuilder makes and removes the list as it opens
    // and closes, commandListener gets the choice under tag 2.
    programSelector = new PopupButton(&selectorBounds, &programListBuilder, &commandListener, 2);
    background->adoptChild(programSelector);
    Bevel* nameBox = addFramedBox(programSelector, {0, 0, 184, 14});
    programNameLabel = addBareLabel(nameBox, {0, 0, 184, 14}, nullptr);
    const int lw = programNameLabel->bounds.right - programNameLabel->bounds.left;
    const int lh = programNameLabel->bounds.bottom - programNameLabel->bounds.top;
    // 5 x 3 pixels, centred in height: in the 184 x 14 label it spans 172 to 177 across and 5 to 8
    // down.
    const Rect arrowBounds = {lw - 12, (lh - 3) / 2, lw - 7, (lh - 3) / 2 + 3};
    auto* arrow = new ImageView(&arrowBounds, &arrowDownImage);
    programNameLabel->adoptChild(arrow);
    arrow->blended = true;
    // Forgetting the program shown makes the first idle fill number, name
    // and selector.
    programSelector->setValue(static_cast<float>(lastProgram));
    // Comes after setValue, which still takes the old index.
    lastProgram = -1;

    for (const CommandButton& command : commandButtons) {
        auto* button =
            new PushButton(&command.bounds, command.caption, &commandListener, command.tag);
        background->adoptChild(button);
        setButtonColors(button, colorGrey10, colorGrey30, colorGrey57);
    }
}

// The mask folds any number into 0..3, so 5 becomes 1; it relies on there being four pages.
// Choosing the shown page again hides and reshows it.
void SynthEditor::showPage(int page) {
    const int old = currentPage & 3;
    currentPage = old;
    // Noted before hide, while the new page's items are noted after show, so either page is
    // visible when its items are noted.
    accessiblePanel.noteItemsUnder(pages[old], AccChangeHidden);
    pages[old]->hide();
    markTab(pageTabs[old], false);
    currentPage = page & 3;
    pages[currentPage]->show();
    markTab(pageTabs[currentPage], true);
    accessiblePanel.noteItemsUnder(pages[currentPage], AccChangeShown);
    accessiblePanel.note(AccChangeState, accessiblePageTabId(old));
    accessiblePanel.note(AccChangeState, accessiblePageTabId(currentPage));
}

void PageTabListener::valueChanged(ViewContext*, Control* tab) {
    editor->showPage(tab->tag & 3);
}
