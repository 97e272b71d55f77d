// The module-wide skin: colours and images computed once when the module is
// loaded and only read afterwards. Every shade comes from a grey level or
// from the constant skin base colour through the HLS conversion.
#pragma once

#include "pixels/color.h"
#include "pixels/image.h"

// Stored in this order; fromHls is always given (hue, lightness, saturation).
struct SkinBaseColor {
    float saturation;
    float lightness;
    float hue;
};
inline constexpr SkinBaseColor skinBaseColor = {0.55f, 0.65f, 0.92f};

// The skin colour itself, 0xFFD775A4.
Color skinColor();
// Lighter and less saturated, 0xFFD28AAD: edges and highlight lines.
Color lightSkinColor();

extern Color colorGrey30;
extern Color colorGrey10;
extern Color colorGrey20;
extern Color colorAccent;
extern Color colorGrey57;

extern Image arrowDownImage;
extern Image arrowLeftImage;
extern Image arrowRightImage;
extern Image knobPointerImage;
extern Image knobScaleImage;
extern Image knobRidgeImage;
extern Image knobBodyImage;
extern Image knobLightImage;
extern Image panelBackgroundImage;

// The name of the module-wide image at image ("panelBackgroundImage"); null
// for any other image.
const char* skinImageName(const Image* image);
