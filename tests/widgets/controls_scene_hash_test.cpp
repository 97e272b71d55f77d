// Every control drawn into one scene, reduced to a hash. The value was
// recorded on Linux x86-64; the same hash under Wine shows that the 32-bit
// Windows build draws the controls with bit-identical pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draw/font.h"
#include "editor_knob.h"
#include "memory_surface.h"
#include "widgets/bevel.h"
#include "widgets/image_view.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/push_button.h"
#include "widgets/slider.h"
#include "widgets/text_box.h"
#include "widgets/toggle_button.h"

namespace {

// Takes the four bytes of a pixel from the lowest up by shifting, so the hash does not depend on
// how the machine stores a word. The top byte counts too: two scenes that differ only there get
// different hashes, as do the same pixels in another order.
std::uint64_t fnv1a(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::uint32_t p : pixels) {
        for (int k = 0; k < 4; ++k) {
            h = (h ^ ((p >> (8 * k)) & 0xFFu)) * 0x100000001B3ull;
        }
    }
    return h;
}

// Hands back the child under its own type, so that a control can be created, adopted and then set
// up through its own fields.
template <class V> V* add(View* parent, V* child) {
    parent->adoptChild(child);
    return child;
}

std::uint64_t drawScene() {
    MemorySurface s(240, 160, 0);
    const Rect all = {0, 0, 240, 160};
    auto* scene = new ImageView(&all, &panelBackgroundImage);
    scene->srcX = 123;
    scene->srcY = 77;

    const float knobValues[] = {0.0f, 0.3183f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        ImageKnob* knob = add(scene, makeEditorKnob(nullptr, 4 + 44 * i, 4));
        // The offset is the scene's own plus the knob's place: 123 + 4 = 127 and 77 + 4 = 81. The
        // knob thus has the same part of the picture behind it as the scene shows around it.
        knob->setBackgroundImage(&panelBackgroundImage, 127 + 44 * i, 81);
        knob->setValue(knobValues[i]);
    }
    for (int style = 1; style <= 4; ++style) {
        for (int sunken = 0; sunken < 2; ++sunken) {
            // Eight bevels in one row, 24 wide and 28 apart, at index 2 * (style - 1) + sunken.
            // The last, style 4 sunken, has index 7 and spans 200 to 224, still inside the 240
            // columns.
            const Rect r = {4 + 28 * (2 * (style - 1) + sunken), 48, 28 + 28 * (2 * (style - 1) + sunken), 64};
            Bevel* bevel = add(scene, new Bevel(&r));
            bevel->style = style;
            bevel->sunken = sunken != 0;
            bevel->bodyColor = 0x00D775A4;
            bevel->framed = style == 2;
        }
    }
    const float sliderValues[] = {0.3183f, 0.77f};
    for (int i = 0; i < 2; ++i) {
        const Rect r = {4 + 116 * i, 68, 114 + 116 * i, 80};
        Slider* slider = add(scene, new Slider(&r, nullptr, 0, 0, i == 1));
        slider->setValue(sliderValues[i]);
        slider->barColor = 0xFFD775A4;
    }
    const Rect pushArea = {4, 84, 64, 100};
    add(scene, new PushButton(&pushArea, "Push", nullptr, 0))->pressed = true;
    for (int i = 0; i < 2; ++i) {
        const Rect r = {70 + 40 * i, 84, 106 + 40 * i, 100};
        // One toggle with a caption and one with a null caption, both switched on.
        add(scene, new ToggleButton(&r, i ? nullptr : "Lamp", nullptr, 0))->setValue(1.0f);
    }
    const Rect labelArea = {4, 104, 124, 120};
    Label* label = add(scene, new Label(&labelArea, "Gradient text"));
    label->textFlags = 4;
    label->textColor = 0x00F0D060;
    label->highlighted = true;
    const Rect boxArea = {128, 104, 236, 118};
    TextBox* box = add(scene, new TextBox(&boxArea, "caption"));
    box->background->image = &panelBackgroundImage;
    // Again the scene's offset plus the box's place: 123 + 128 = 251 and 77 + 104 = 181.
    box->background->srcX = 251;
    box->background->srcY = 181;
    box->textColor = 0;
    box->font = &smallFont;
    box->hovered = true;
    const Rect panelArea = {4, 124, 236, 156};
    Panel* panel = add(scene, new Panel(&panelArea));
    panel->filled = true;
    panel->framed = true;

    s.draw(*scene);
    // The pixels belong to the surface, not to the views, so they can still be hashed after the
    // scene is gone.
    scene->release();
    return fnv1a(s.pixels);
}

TEST(ControlsSceneHash, IsTheSameOnEveryTarget) {
    // One number stands for all the controls, so a mismatch does not tell which one changed.
    // Moving a control or changing a setting above changes the hash as well.
    EXPECT_EQ(drawScene(), 0x4840464FD4BD3F1Cull);
}

} // namespace
