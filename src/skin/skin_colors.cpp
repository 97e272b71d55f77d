/*
 * Derives both skin shades afresh on each call from the constant base colour, so neither depends
 * on loadSkin.
 */
#include "skin/skin.h"

#include "pixels/vec4.h"

Color skinColor() {
    return fromHls(skinBaseColor.hue, skinBaseColor.lightness, skinBaseColor.saturation).toColor();
}

Color lightSkinColor() {
    // Lightness 0.65 becomes 0.6825; saturation 0.55 becomes 0.44.
    const float lightness = 1.05f * skinBaseColor.lightness;
    const float saturation = 0.8f * skinBaseColor.saturation;
    return fromHls(skinBaseColor.hue, lightness, saturation).toColor();
}
