// The knob as the editor builds it: 40 x 40, steps 1, a sweep of 5/7 of a
// turn, the five skin layers, and the panel picture at its own place behind.
#pragma once

#include "skin/skin.h"
#include "widgets/image_knob.h"

inline ImageKnob* makeEditorKnob(ControlListener* listener, int x, int y) {
    const Rect r = {x, y, x + 40, y + 40};
    auto* knob = new ImageKnob(&r, listener, 0, 1);
    knob->gap = 2.0f / 7.0f;
    knob->addLayer(&knobBodyImage, 0, 0, 0, 0, false, OpBlendSourceAlpha);
    knob->addLayer(&knobRidgeImage, 0, 0, 0, 0, true, OpBlendSourceAlpha);
    knob->addLayer(&knobScaleImage, 128, 0, 0, 0, false, OpMultiply);
    knob->addLayer(&knobLightImage, 128, 0, 0, 0, false, OpAddBiasedDouble);
    knob->addLayer(&knobPointerImage, 0, 0, 0, 0, true, OpBlendSourceAlpha);
    knob->setBackgroundImage(&panelBackgroundImage, x, y);
    return knob;
}
