// The drawing recipes of the skin images. Each draws over the whole of an
// image that already has its size, through the loader's one canvas.
#pragma once

#include "pixels/image.h"
#include "skin/skin_canvas.h"

void drawArrowDown(SkinCanvas& canvas, Image& image);
void drawArrowLeft(SkinCanvas& canvas, Image& image);
void drawArrowRight(SkinCanvas& canvas, Image& image);
void drawKnobPointer(SkinCanvas& canvas, Image& image);
void drawKnobScale(SkinCanvas& canvas, Image& image);
void drawKnobRidge(SkinCanvas& canvas, Image& image);
void drawKnobBody(SkinCanvas& canvas, Image& image);
void drawKnobLight(SkinCanvas& canvas, Image& image);
// 680 x 420 from the embedded textures and pictures.
void drawPanelBackground(SkinCanvas& canvas, Image& image);
