// The contact sheet of `vorn-tool skin`: every skin image on one opaque
// picture, labelled with its name and size: its colours as they are and, for
// an image whose top byte is a mask, once more blended by that byte over a
// checkerboard.
#pragma once

#include "pixels/image.h"

struct SkinEntry {
    const char* name;
    const Image& image;
};

// Whether any pixel's top byte is set. Images whose top byte is zero
// throughout are layers combined by colour alone (added or multiplied), not
// masks.
bool carriesMask(const Image& image);

// Draws the sheet into sheet (sized here); the small images are enlarged so
// that their pixels can be seen.
void drawSkinSheet(const SkinEntry* entries, int count, Image& sheet);
