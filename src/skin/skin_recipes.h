// The drawing recipes of the skin images. Each draws over the whole of an
// image that already has its size.
#pragma once

#include "pixels/image.h"

void drawArrowDown(Image& image);
void drawArrowLeft(Image& image);
void drawArrowRight(Image& image);
void drawKnobPointer(Image& image);
void drawKnobScale(Image& image);
void drawKnobRidge(Image& image);
void drawKnobBody(Image& image);
void drawKnobLight(Image& image);
// 680 x 420 from the embedded textures and pictures.
void drawPanelBackground(Image& image);
