// Knobs: drags in every mode with real-time input scripted one pass per
// state, Ctrl-click and right presses, and the pixels of the layer stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control_harness.h"
#include "editor_knob.h"
#include "memory_surface.h"
#include "plain_pixels.h"
#include "widgets/image_view.h"
#include "widgets/panel.h"

namespace {

// The knob at (40, 30)-(80, 70) of the panel; its centre is (60, 50).
class KnobDrag : public testing::Test {
  protected:
    void SetUp() override {
        knob = makeEditorKnob(&listener, 40, 30);
        knob->setValue(0.5f);
        panel.root->adoptChild(knob);
    }
    PanelHarness panel;
    RecordingListener listener;
    ImageKnob* knob = nullptr;
};

// The press at (60, y0), then one pass per pixel up to y0 - distance, then
// the release.
std::vector<HeadlessInput> straightUp(int y0, int distance, Mods mods = {}) {
    std::vector<HeadlessInput> states;
    for (int i = 0; i <= distance; ++i) {
        states.push_back(PanelHarness::down(60, y0 - i, mods));
    }
    states.push_back(PanelHarness::up(60, y0 - distance));
    return states;
}

// 64 pixels cover the range: 1/64 per pixel up to the clamp at 1 after 32
// passes, one notification at the start and one per pass that moved it.
TEST_F(KnobDrag, AHundredPixelsUpFromTheMiddleClampsAtOne) {
    panel.gesture(straightUp(50, 100));
    ASSERT_EQ(listener.values.size(), 33u);
    EXPECT_EQ(listener.values[0], 0.5f) << "the start of the drag";
    for (int i = 1; i <= 32; ++i) {
        EXPECT_EQ(listener.values[static_cast<std::size_t>(i)], 0.5f + static_cast<float>(i) / 64) << "pass " << i;
    }
    EXPECT_EQ(knob->getValue(), 1.0f);
    EXPECT_EQ(panel.idles, 101);
    EXPECT_EQ(panel.root->focusChild, knob) << "the press was taken";
}

TEST_F(KnobDrag, ShiftDragsFinely) {
    panel.gesture(straightUp(50, 81, {.shift = true}));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.525f) << "81 of 3240 pixels";
    EXPECT_EQ(listener.values.size(), 82u);
}

// Each change of Shift re-anchors at the value and the pointer of that
// pass, so the value carries on from where it was.
TEST_F(KnobDrag, ShiftChangingMidDragNeverJumps) {
    std::vector<HeadlessInput> states;
    for (int i = 0; i <= 10; ++i) {
        states.push_back(PanelHarness::down(60, 50 - i));
    }
    for (int i = 0; i <= 81; ++i) {
        states.push_back(PanelHarness::down(60, 40 - i, {.shift = true}));
    }
    states.push_back(PanelHarness::down(60, -41));
    states.push_back(PanelHarness::down(60, -42));
    states.push_back(PanelHarness::up(60, -42));

    std::vector<float> perPass;
    panel.onIdle = [&](int) { perPass.push_back(knob->getValue()); };
    panel.gesture(states);
    ASSERT_EQ(perPass.size(), 95u);
    const float plain = 0.5f + 10.0f / 64;
    EXPECT_EQ(perPass[10], plain);
    EXPECT_EQ(perPass[11], plain) << "Shift went down here, the pointer did not move";
    EXPECT_FLOAT_EQ(perPass[92], plain + 81.0f / 3240);
    EXPECT_EQ(perPass[93], perPass[92]) << "Shift went up here, the pointer did not move";
    EXPECT_FLOAT_EQ(perPass[94], perPass[92] + 1.0f / 64);
}

TEST_F(KnobDrag, CtrlClickRestoresTheDefaultAndNotifiesWithoutTakingThePress) {
    struct CtrlCase {
        float value;
        bool left;
        float after;
        std::size_t notifications;
    };
    const CtrlCase cases[] = {
        {0.3f, true, 0.7f, 1},
        {0.7f, true, 0.7f, 1},  // already at the default: notified all the same
        {0.3f, false, 0.3f, 0}, // Ctrl with the right button
    };
    for (const CtrlCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.left ? " left" : " right"));
        listener.values.clear();
        knob->defaultValue = 0.7f;
        knob->setValue(c.value);
        panel.gesture({PanelHarness::at(60, 50, c.left, {.ctrl = true}, !c.left), PanelHarness::up(60, 50)});
        EXPECT_EQ(knob->getValue(), c.after);
        EXPECT_EQ(listener.values.size(), c.notifications);
        EXPECT_EQ(panel.root->focusChild, nullptr) << "the press was not taken";
        EXPECT_EQ(panel.idles, 0) << "no tracking loop";
    }
}

TEST_F(KnobDrag, ARightPressIsNotTaken) {
    panel.gesture({PanelHarness::at(60, 50, false, {}, true), PanelHarness::up(60, 20)});
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(panel.root->focusChild, nullptr);
    EXPECT_EQ(panel.idles, 0);
}

// One gesture per case on a fresh knob at (40, 30)-(80, 70), starting at
// 0.5: a press, passes at the given points, a release.
struct ModeCase {
    const char* name;
    std::function<void(ImageKnob&)> setUp;
    std::vector<PointPayload> passes;
    Mods mods;
    float expected;
};

float circular(float angle, float gap) {
    return (angle / (1.0f - gap) + 1.0f) * 0.5f;
}

TEST(KnobModes, EachDragModeMovesByItsOwnRule) {
    const float gap = 0.125f;
    const ModeCase cases[] = {
        {"vertical", [](ImageKnob&) {}, {{60, 50}, {60, 34}}, {}, 0.75f},
        {"vertical ignores sideways", [](ImageKnob&) {}, {{60, 50}, {99, 50}}, {}, 0.5f},
        {"horizontal", [](ImageKnob& k) { k.dragMode = DragHorizontal; }, {{60, 50}, {76, 50}}, {}, 0.75f},
        {"horizontal ignores up and down",
         [](ImageKnob& k) { k.dragMode = DragHorizontal; },
         {{60, 50}, {60, 10}},
         {},
         0.5f},
        {"horizontal fine",
         [](ImageKnob& k) { k.dragMode = DragHorizontal; },
         {{60, 50}, {141, 50}},
         {.shift = true},
         0.5f + 81.0f / 3240},
        {"circular follows the pointer, above",
         [](ImageKnob& k) { k.dragMode = DragCircular; },
         {{60, 31}, {60, 10}},
         {},
         0.5f},
        {"circular follows the pointer, right",
         [](ImageKnob& k) { k.dragMode = DragCircular; },
         {{60, 31}, {90, 50}},
         {},
         circular(0.5f, gap)},
        {"circular follows the pointer, left",
         [](ImageKnob& k) { k.dragMode = DragCircular; },
         {{60, 31}, {30, 50}},
         {},
         circular(-0.5f, gap)},
        {"circular below clamps", [](ImageKnob& k) { k.dragMode = DragCircular; }, {{60, 31}, {60, 90}}, {}, 1.0f},
        {"circular fine",
         [](ImageKnob& k) { k.dragMode = DragCircular; },
         {{60, 31}, {79, 50}},
         {.shift = true},
         0.5f + ((0.5f / (1.0f - gap) + 1.0f) * 0.5f - 0.5f) * 0.125f},
        {"fixed sensitivity",
         [](ImageKnob& k) {
             k.fixedSensitivity = true;
             k.sensitivity = 0.5f;
         },
         {{60, 50}, {60, 34}},
         {},
         0.5f + 16 * 0.5f / 40},
        {"double sensitivity", [](ImageKnob& k) { k.sensitivity = 2.0f; }, {{60, 50}, {60, 42}}, {}, 0.75f},
        {"five steps snap", [](ImageKnob& k) { k.steps = 5; }, {{60, 50}, {60, 40}}, {}, 0.75f},
        {"no steps: unclamped", [](ImageKnob& k) { k.steps = 0; }, {{60, 50}, {60, -50}}, {}, 0.5f + 100.0f / 64},
        // With no steps the fine scale used to divide by zero; such a knob
        // drags finely like a continuous one.
        {"no steps, fine",
         [](ImageKnob& k) { k.steps = 0; },
         {{60, 50}, {60, -31}},
         {.shift = true},
         0.5f + 81.0f / 3240},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanelHarness panel;
        RecordingListener listener;
        const Rect r = {40, 30, 80, 70};
        auto* knob = new ImageKnob(&r, &listener, 0, 1);
        knob->setValue(0.5f);
        c.setUp(*knob);
        panel.root->adoptChild(knob);
        std::vector<HeadlessInput> states;
        for (const PointPayload& p : c.passes) {
            states.push_back(PanelHarness::down(p.x, p.y, c.mods));
        }
        states.push_back(PanelHarness::up(c.passes.back().x, c.passes.back().y));
        panel.gesture(states);
        EXPECT_FLOAT_EQ(knob->getValue(), c.expected);
        EXPECT_TRUE(std::isfinite(knob->getValue()));
    }
}

TEST(Knob, GapFollowsASmallStepCount) {
    const std::pair<int, float> cases[] = {{-3, 0.125f}, {0, 0.125f},   {1, 0.125f}, {2, 0.5f},
                                           {4, 0.25f},   {9, 1.0f / 9}, {10, 0.125f}};
    for (const auto& [steps, gap] : cases) {
        const Rect r = {0, 0, 40, 40};
        ImageKnob knob(&r, nullptr, 0, steps);
        EXPECT_EQ(knob.gap, gap) << steps << " steps";
        EXPECT_EQ(knob.dragMode, DragVertical);
        EXPECT_EQ(knob.sensitivity, 1.0f);
        EXPECT_FALSE(knob.fixedSensitivity);
        EXPECT_TRUE(knob.background->tiled);
        EXPECT_FALSE(knob.background->visible);
    }
}

TEST(Knob, MovesOnlyHoverItselfAndNeverReachTheChildren) {
    const Rect r = {10, 10, 50, 50};
    ImageKnob knob(&r, nullptr, 0, 1);
    ViewContext none = {nullptr, nullptr};
    const PointPayload inside = {50, 50};
    const PointPayload outside = {51, 20};
    EXPECT_FALSE(knob.mouseMove(&none, &inside)) << "hover tracking is off";
    EXPECT_FALSE(knob.hovered);
    knob.hoverTracking = true;
    EXPECT_TRUE(knob.mouseMove(&none, &inside));
    EXPECT_TRUE(knob.hovered);
    knob.dirty = false;
    EXPECT_FALSE(knob.mouseMove(&none, &outside));
    EXPECT_FALSE(knob.hovered);
    EXPECT_TRUE(knob.dirty);
}

// The knob's pixels composed plainly: the background at the knob's place,
// then each layer pixel by pixel through its stage, a turning or resized
// layer sampled bilinearly, an alpha-mask layer followed by its fill.
plain::Picture plainKnob(const ImageKnob& knob, const Image& background, int bgX, int bgY) {
    const int w = knob.bounds.right - knob.bounds.left;
    const int h = knob.bounds.bottom - knob.bounds.top;
    plain::Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.at(x, y) = background.pixels[(bgY + y) * background.width + bgX + x];
        }
    }
    const int size = std::min(w, h);
    const float f = knob.gap * 0.5f + (1.0f - knob.gap) * knob.value;
    for (const KnobLayer& layer : knob.layers) {
        const Image& image = *layer.image;
        if (!layer.rotate && image.width == size) {
            for (int y = 0; y < std::min(h, image.height); ++y) {
                for (int x = 0; x < std::min(w, image.width); ++x) {
                    p.put(x, y, layer.opKind, layer.param, image.pixels[y * image.width + x]);
                }
            }
        } else {
            const float angle = (layer.rotate ? 1.0f - 2.0f * f : 0.0f) + layer.angleOffset;
            const float scale = static_cast<float>(size / image.width);
            for (int n = 0; n < h; ++n) {
                for (int m = 0; m < w; ++m) {
                    if (const auto s =
                            plain::rotatedSample(image, w, h, m, n, angle, scale, layer.offsetX, layer.offsetY)) {
                        p.put(m, n, layer.opKind, layer.param, *s);
                    }
                }
            }
        }
        if (layer.opKind == OpWriteAlpha) {
            p.fill(0, 0, w - 1, h - 1, OpBlendDestAlpha, 0, layer.param);
        }
    }
    return p;
}

const float knobValues[] = {0.0f, 0.5f, 1.0f, 0.3183f, 0.7771f, 0.05f, 0.9999f};

TEST(KnobPixels, TheEditorKnobMatchesThePlainComposition) {
    for (float v : knobValues) {
        SCOPED_TRACE(testing::Message() << "value " << v);
        MemorySurface s(60, 60, 0x11223344u);
        ImageKnob* knob = makeEditorKnob(nullptr, 7, 5);
        knob->setBackgroundImage(&panelBackgroundImage, 300, 200);
        knob->setValue(v);
        s.draw(*knob);
        const plain::Picture expected = plainKnob(*knob, panelBackgroundImage, 300, 200);
        EXPECT_EQ(plain::crop(s.pixels, 60, 7, 5, 40, 40), expected.pixels);
        EXPECT_EQ(s.at(6, 5), 0x11223344u) << "nothing outside the knob";
        EXPECT_EQ(s.at(47, 44), 0x11223344u);
        knob->release();
    }
}

// Layer images the editor does not use: an alpha mask of every coverage
// over white, and a half-size layer.
struct OddLayerImages {
    OddLayerImages() {
        for (int i = 0; i < 1600; ++i) {
            mask.pixels[i] = static_cast<std::uint32_t>((i * 53) % 256) << 24 | 0x00FFFFFFu;
        }
        for (int i = 0; i < 400; ++i) {
            small.pixels[i] = 0x00010305u * static_cast<std::uint32_t>(i % 50) | 0x80000000u;
        }
    }
    Image mask{40, 40};
    Image small{20, 20};
};

// Layers the editor does not use: an alpha mask filled by its colour, a
// resized layer, offsets, a non-square knob.
TEST(KnobPixels, OtherLayerKindsMatchThePlainComposition) {
    OddLayerImages odd;
    Image& mask = odd.mask;
    Image& small = odd.small;
    struct LayerCase {
        const char* name;
        Rect bounds;
        std::function<void(ImageKnob&)> addLayers;
    };
    const LayerCase cases[] = {
        {"mask, still",
         {3, 4, 43, 44},
         [&](ImageKnob& k) { k.addLayer(&mask, 0x0040A0E0, 0, 0, 0, false, OpWriteAlpha); }},
        {"mask, turning",
         {3, 4, 43, 44},
         [&](ImageKnob& k) { k.addLayer(&mask, 0x00E04020, 0, 0, 0, true, OpWriteAlpha); }},
        {"resized, with offsets",
         {3, 4, 43, 44},
         [&](ImageKnob& k) {
             k.addLayer(&small, 0, 0.25f, 1.5f, -0.75f, false, OpBlendSourceAlpha);
             k.addLayer(&knobPointerImage, 0, -0.125f, 0.5f, 0.25f, true, OpBlendSourceAlpha);
         }},
        {"wider than high",
         {2, 6, 50, 36},
         [&](ImageKnob& k) {
             k.addLayer(&knobBodyImage, 0, 0, 0, 0, false, OpBlendSourceAlpha);
             k.addLayer(&knobRidgeImage, 0, 0, 0, 0, true, OpBlendSourceAlpha);
         }},
    };
    for (const LayerCase& c : cases) {
        for (float v : knobValues) {
            SCOPED_TRACE(testing::Message() << c.name << ", value " << v);
            MemorySurface s(60, 60, 0x11223344u);
            auto* knob = new ImageKnob(&c.bounds, nullptr, 0, 1);
            c.addLayers(*knob);
            knob->setBackgroundImage(&panelBackgroundImage, 17, 23);
            knob->setValue(v);
            s.draw(*knob);
            const int w = c.bounds.right - c.bounds.left;
            const int h = c.bounds.bottom - c.bounds.top;
            EXPECT_EQ(plain::crop(s.pixels, 60, c.bounds.left, c.bounds.top, w, h),
                      plainKnob(*knob, panelBackgroundImage, 17, 23).pixels);
            knob->release();
        }
    }
}

// A knob repainted alone during a drag shows exactly what a repaint of the
// whole panel shows, because its background is the panel picture under it.
TEST(KnobPixels, ALoneRepaintEqualsAFullRepaint) {
    PanelHarness panel;
    const Rect all = {0, 0, 200, 120};
    auto* picture = new ImageView(&all, &panelBackgroundImage);
    panel.root->adoptChild(picture);
    ImageKnob* knob = makeEditorKnob(nullptr, 40, 30);
    picture->adoptChild(knob);
    panel.repaint();
    for (float v : knobValues) {
        SCOPED_TRACE(testing::Message() << "value " << v);
        knob->setValue(v);
        knob->dirty = true; // also for the value it already had
        panel.window->clearPresented();
        panel.repaint();
        ASSERT_EQ(panel.window->presentedCount(), 1);
        const PresentedRect shown = panel.window->presented(0);
        EXPECT_EQ(shown.x0, 40);
        EXPECT_EQ(shown.y0, 30);
        EXPECT_EQ(shown.x1, 79);
        EXPECT_EQ(shown.y1, 69);
        const std::vector<std::uint32_t> alone = panel.screen();
        picture->dirty = true;
        panel.repaint();
        EXPECT_EQ(alone, panel.screen());
    }
}

// A knob with everything the given one has, drawn for the first time: it
// cannot draw from anything kept.
ImageKnob* freshCopy(const ImageKnob& knob) {
    auto* copy = new ImageKnob(&knob.bounds, nullptr, 0, 1);
    copy->gap = knob.gap;
    copy->layers = knob.layers;
    copy->background->image = knob.background->image;
    copy->background->srcX = knob.background->srcX;
    copy->background->srcY = knob.background->srcY;
    copy->setValue(knob.value);
    return copy;
}

// One knob drawn again and again, its background and layers changed between
// some of the draws, against a fresh knob drawn on the same pixels each
// time: the still layers it keeps from one draw to the next must make no
// difference, whatever the layers, the background (the panel picture or a
// snapshot of the canvas) or the change.
TEST(KnobPixels, TheKeptStillLayersDrawWhatAFullDrawDraws) {
    OddLayerImages odd;
    Image& mask = odd.mask;
    Image& small = odd.small;
    Image pattern(23, 17);
    for (int i = 0; i < 23 * 17; ++i) {
        pattern.pixels[i] = static_cast<std::uint32_t>(i) * 0x01F3A5C7u;
    }
    using Layers = std::vector<KnobLayer>;
    struct LayerSet {
        const char* name;
        Layers layers;
    };
    const LayerSet layerSets[] = {
        {"the editor's",
         {{&knobBodyImage, 0, false, 0, 0, 0, OpBlendSourceAlpha},
          {&knobRidgeImage, 0, true, 0, 0, 0, OpBlendSourceAlpha},
          {&knobScaleImage, 128, false, 0, 0, 0, OpMultiply},
          {&knobLightImage, 128, false, 0, 0, 0, OpAddBiasedDouble},
          {&knobPointerImage, 0, true, 0, 0, 0, OpBlendSourceAlpha}}},
        {"none turning",
         {{&knobBodyImage, 0, false, 0, 0, 0, OpBlendSourceAlpha}, {&knobScaleImage, 128, false, 0, 0, 0, OpMultiply}}},
        {"the first turning",
         {{&knobRidgeImage, 0, true, 0, 0, 0, OpBlendSourceAlpha},
          {&knobBodyImage, 0, false, 0, 0, 0, OpBlendSourceAlpha}}},
        {"a gamma map before the turning one",
         {{&knobBodyImage, 0, false, 0, 0, 0, OpBlendSourceAlpha},
          {&knobLightImage, 0, false, 0, 0, 0, OpGammaMap},
          {&knobPointerImage, 0, true, 0, 0, 0, OpBlendSourceAlpha}}},
        {"resized, masked and checkered",
         {{&small, 0, false, 0.25f, 1.5f, -0.75f, OpBlendSourceAlpha},
          {&mask, 0x0040A0E0, false, 0, 0, 0, OpWriteAlpha},
          {&knobBodyImage, 0x00010203, false, 0, 0, 0, OpChecker},
          {&knobPointerImage, 0, true, -0.125f, 0.5f, 0.25f, OpBlendSourceAlpha}}},
    };
    struct Step {
        const char* name;
        std::function<void(ImageKnob&, Canvas&)> change;
        float value;
    };
    const auto none = [](ImageKnob&, Canvas&) {};
    const Step steps[] = {
        {"first draw", none, 0.5f},
        {"new value", none, 0.0f},
        {"another", none, 0.3183f},
        {"the same value again", none, 0.3183f},
        {"another background place",
         [](ImageKnob& k, Canvas&) { k.setBackgroundImage(&panelBackgroundImage, 101, 57); }, 1.0f},
        {"new value", none, 0.7771f},
        {"a snapshot of the canvas", [](ImageKnob& k, Canvas&) { k.setBackgroundImage(nullptr, 0, 0); }, 0.05f},
        {"new value", none, 0.9999f},
        {"the snapshot taken again", [](ImageKnob& k, Canvas&) { k.setBackgroundImage(nullptr, 0, 0); }, 0.6f},
        {"back on the panel picture",
         [](ImageKnob& k, Canvas&) { k.setBackgroundImage(&panelBackgroundImage, 300, 200); }, 0.65f},
        {"moved", [](ImageKnob& k, Canvas&) { k.moveBy(3, 2); }, 0.25f},
        {"the first layer's stage changed",
         [](ImageKnob& k, Canvas&) {
             k.layers.front().opKind = OpBlend;
             k.layers.front().param = 0x60;
         },
         0.45f},
        {"its parameter changed", [](ImageKnob& k, Canvas&) { k.layers.front().param = 0xB0; }, 0.55f},
        {"a still layer added",
         [](ImageKnob& k, Canvas&) { k.addLayer(&knobScaleImage, 128, 0, 0, 0, false, OpMultiply); }, 0.4f},
        {"another image set directly", [&](ImageKnob& k, Canvas&) { k.background->image = &pattern; }, 0.8f},
        {"the offset set directly", [](ImageKnob& k, Canvas&) { k.background->srcX = 5; }, 0.15f},
        {"its pixels changed in place", [&](ImageKnob&, Canvas&) { pattern.xorPixels(0x00FF00FFu); }, 0.2f},
        // The same change made twice leaves the module's images as they were.
        {"the first layer's pixels changed in place",
         [](ImageKnob& k, Canvas&) { k.layers.front().image->xorPixels(0x00FF00FFu); }, 0.33f},
        {"and changed back", [](ImageKnob& k, Canvas&) { k.layers.front().image->xorPixels(0x00FF00FFu); }, 0.34f},
        {"the canvas's gamma changed", [](ImageKnob&, Canvas& c) { c.setGamma(0.8f); }, 0.35f},
        {"new value", none, 0.1f},
    };
    for (const LayerSet& set : layerSets) {
        SCOPED_TRACE(set.name);
        MemorySurface s(60, 60, 0);
        for (std::size_t i = 0; i < s.pixels.size(); ++i) {
            s.pixels[i] = static_cast<std::uint32_t>(i) * 2654435761u;
        }
        const Rect r = {7, 5, 47, 45};
        auto* knob = new ImageKnob(&r, nullptr, 0, 1);
        knob->gap = 2.0f / 7.0f;
        for (const KnobLayer& layer : set.layers) {
            knob->layers.push_back(layer);
        }
        knob->setBackgroundImage(&panelBackgroundImage, 300, 200);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.change(*knob, s.canvas);
            knob->setValue(step.value);
            MemorySurface fresh(60, 60, 0);
            std::copy(s.pixels.begin(), s.pixels.end(), fresh.pixels.begin());
            std::copy(std::begin(s.canvas.gammaTable), std::end(s.canvas.gammaTable), fresh.canvas.gammaTable);
            // The knob first, so that a snapshot it takes again may reuse the
            // old one's memory; the fresh one then shares that snapshot.
            s.draw(*knob);
            ImageKnob* reference = freshCopy(*knob);
            fresh.draw(*reference);
            EXPECT_EQ(s.pixels, fresh.pixels);
            reference->release();
        }
        knob->release();
    }
}

// Every pixel the canvas's run loops wrote so far.
std::uint64_t pixelsRun(const Canvas& c) {
    std::uint64_t all = 0;
    for (std::uint64_t n : c.runPixels) {
        all += n;
    }
    return all;
}

// The point of keeping them: a draw at a new value leaves the background
// and the body out.
TEST(KnobPixels, ADrawAtANewValueSparesTheStillLayers) {
    MemorySurface s(60, 60, 0x11223344u);
    ImageKnob* knob = makeEditorKnob(nullptr, 7, 5);
    knob->setValue(0.5f);
    s.draw(*knob);
    const std::uint64_t full = pixelsRun(s.canvas);
    knob->setValue(0.25f);
    s.draw(*knob);
    const std::uint64_t kept = pixelsRun(s.canvas) - full;
    EXPECT_LT(kept + 2 * 1600, full + 1);
    knob->release();
}

// A drag draws at a new value on every pass: each turning layer sampled from
// the source the knob keeps for it, and a run of copied layers right after
// the first turning one redrawn only where that one changed the pixels. At
// each of many values the knob shows the plain composition, also after the
// pixels of a turning layer (its colours, or a clear pixel far from the rest
// made opaque) or of a copied one changed in place.
TEST(KnobPixels, ADragShowsThePlainCompositionAtEveryValue) {
    const auto copyOf = [](const Image& from) {
        auto image = std::make_unique<Image>(from.width, from.height);
        std::copy(from.pixels, from.pixels + from.width * from.height, image->pixels);
        return image;
    };
    const auto ridge = copyOf(knobRidgeImage);
    const auto pointer = copyOf(knobPointerImage);
    const auto scale = copyOf(knobScaleImage);
    const auto light = copyOf(knobLightImage);
    OddLayerImages odd;
    Image& mask = odd.mask;
    Image& small = odd.small;
    struct Stack {
        const char* name;
        std::vector<KnobLayer> layers;
    };
    const Stack stacks[] = {
        {"the editor's",
         {{&knobBodyImage, 0, false, 0, 0, 0, OpBlendSourceAlpha},
          {ridge.get(), 0, true, 0, 0, 0, OpBlendSourceAlpha},
          {scale.get(), 128, false, 0, 0, 0, OpMultiply},
          {light.get(), 128, false, 0, 0, 0, OpAddBiasedDouble},
          {pointer.get(), 0, true, 0, 0, 0, OpBlendSourceAlpha}}},
        {"other copied kinds, then a resized one",
         {{pointer.get(), 0, true, 0.25f, 0, 0, OpBlendSourceAlpha},
          {light.get(), 0x50, false, 0, 0, 0, OpBlend},
          {scale.get(), 60, false, 0, 0, 0, OpSubtractBiased},
          {&knobBodyImage, 0, false, 0, 0, 0, OpBlendDestAlpha},
          {&small, 0, false, 0, 0, 0, OpBlendSourceAlpha},
          {light.get(), 128, false, 0, 0, 0, OpAddBiasedDouble}}},
        {"an alpha mask right after the turning one",
         {{ridge.get(), 0, true, 0, 0, 0, OpBlendSourceAlpha},
          {&mask, 0x0040A0E0, false, 0, 0, 0, OpWriteAlpha},
          {scale.get(), 128, false, 0, 0, 0, OpMultiply}}},
    };
    for (const Stack& stack : stacks) {
        SCOPED_TRACE(stack.name);
        MemorySurface s(60, 60, 0x11223344u);
        const Rect r = {7, 5, 47, 45};
        auto* knob = new ImageKnob(&r, nullptr, 0, 1);
        knob->gap = 2.0f / 7.0f;
        for (const KnobLayer& layer : stack.layers) {
            knob->layers.push_back(layer);
        }
        knob->setBackgroundImage(&panelBackgroundImage, 7, 5);
        knob->setValue(0.25f);
        s.draw(*knob);
        const std::uint64_t full = pixelsRun(s.canvas);
        for (int i = 0; i <= 120; ++i) {
            if (i == 30) {
                ridge->xorPixels(0x0000FF80u);
            }
            if (i == 50) {
                scale->xorPixels(0x00300C03u);
            }
            if (i == 70) {
                light->pixels[20 * 40 + 21] ^= 0x00808080u;
            }
            if (i == 90) {
                pointer->pixels[33 * 40 + 6] |= 0xC0000000u;
            }
            // Every value once, in an order that turns both ways, 0.5 (no turn) included.
            const float v = static_cast<float>(i * 53 % 121) / 120.0f;
            SCOPED_TRACE(testing::Message() << "pass " << i << ", value " << v);
            knob->setValue(v);
            const std::uint64_t before = pixelsRun(s.canvas);
            s.draw(*knob);
            EXPECT_LT(pixelsRun(s.canvas) - before, full) << "drawn from the kept composite";
            EXPECT_EQ(plain::crop(s.pixels, 60, 7, 5, 40, 40), plainKnob(*knob, panelBackgroundImage, 7, 5).pixels);
        }
        knob->release();
    }
}

// Without a background image the first draw keeps what the canvas held
// under the knob, and every later draw shows that, whatever changed since.
TEST(KnobPixels, TheFirstDrawSnapshotsTheCanvasAndKeepsIt) {
    PanelHarness panel;
    const Rect all = {0, 0, 200, 120};
    auto* under = new Panel(&all);
    under->filled = true;
    under->fillColor = 0x00306090;
    panel.root->adoptChild(under);
    const Rect r = {40, 30, 80, 70};
    auto* knob = new ImageKnob(&r, nullptr, 0, 1);
    knob->addLayer(&knobPointerImage, 0, 0, 0, 0, true, OpBlendSourceAlpha);
    under->adoptChild(knob);
    panel.repaint();
    EXPECT_TRUE(knob->ownsBackgroundImage);
    EXPECT_EQ(panel.screen()[31 * 200 + 41], 0x00306090u);

    under->fillColor = 0x00FFFFFF;
    under->dirty = true;
    panel.repaint();
    const std::vector<std::uint32_t> pixels = panel.screen();
    EXPECT_EQ(pixels[31 * 200 + 20], 0x00FFFFFFu) << "the panel changed";
    EXPECT_EQ(pixels[31 * 200 + 41], 0x00306090u) << "the knob kept its snapshot";

    knob->setBackgroundImage(nullptr, 0, 0);
    EXPECT_FALSE(knob->ownsBackgroundImage);
    under->dirty = true;
    panel.repaint();
    EXPECT_TRUE(knob->ownsBackgroundImage);
    EXPECT_EQ(panel.screen()[31 * 200 + 41], 0x00FFFFFFu) << "a new snapshot of the new panel";
}

} // namespace
