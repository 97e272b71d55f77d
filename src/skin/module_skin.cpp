// Every module-wide skin object and font lives in this one file, together
// with the static object that builds them when the module loads and releases
// them when it unloads. One file fixes the order of both; and since the
// editor and the text code refer to these objects, whatever links them also
// links the loader.
#include <iterator>

#include "draw/font.h"
#include "draw/font_data.h"
#include "pixels/vec4.h"
#include "skin/skin.h"
#include "skin/skin_canvas.h"
#include "skin/skin_loading.h"
#include "skin/skin_recipes.h"

Font defaultFont;

Color colorGrey30 = 0;
Color colorGrey10 = 0;
Color colorGrey20 = 0;
Color colorAccent = 0;
Color colorGrey57 = 0;

Image arrowDownImage;
Image arrowLeftImage;
Image arrowRightImage;
Image knobPointerImage;
Image knobScaleImage;
Image knobRidgeImage;
Image knobBodyImage;
Image knobLightImage;
Image panelBackgroundImage;

Font smallFont;

namespace {

struct SkinImage {
    const char* name;
    Image& image;
    int width;
    int height;
    void (*draw)(SkinCanvas&, Image&);
};

// In the order of creation; released backwards.
const SkinImage skinImages[] = {
    {"arrowDownImage", arrowDownImage, 5, 3, drawArrowDown},
    {"arrowLeftImage", arrowLeftImage, 3, 5, drawArrowLeft},
    {"arrowRightImage", arrowRightImage, 3, 5, drawArrowRight},
    {"knobPointerImage", knobPointerImage, 40, 40, drawKnobPointer},
    {"knobScaleImage", knobScaleImage, 40, 40, drawKnobScale},
    {"knobRidgeImage", knobRidgeImage, 40, 40, drawKnobRidge},
    {"knobBodyImage", knobBodyImage, 40, 40, drawKnobBody},
    {"knobLightImage", knobLightImage, 40, 40, drawKnobLight},
    {"panelBackgroundImage", panelBackgroundImage, 680, 420, drawPanelBackground},
};

void releaseFont(Font& font) {
    font.image.reset();
    for (int i = 0; i < fontGlyphCount; ++i) {
        font.glyphOffset[i] = 0;
        font.glyphWidth[i] = 0;
    }
    font.spaceWidth = 0;
    font.top = 0;
    font.bottom = 0;
}

// Builds everything at load and releases it at unload.
struct ModuleSkinLifetime {
    ModuleSkinLifetime() {
        loadDefaultFont();
        loadSkin();
    }
    ~ModuleSkinLifetime() {
        unloadSkin();
        unloadDefaultFont();
    }
};

const ModuleSkinLifetime moduleSkinLifetime;

} // namespace

void loadDefaultFont() {
    buildFont(defaultFont, defaultFontRecord, defaultFontBitmap);
}

void unloadDefaultFont() {
    releaseFont(defaultFont);
}

void loadSkin() {
    colorGrey30 = grey(0.3f).toColor();
    colorGrey10 = grey(0.1f).toColor();
    colorGrey20 = grey(0.2f).toColor();
    colorAccent = fromHls(0.15f * skinBaseColor.hue, 0.75f * skinBaseColor.lightness,
                          0.95f * skinBaseColor.saturation)
                      .toColor();
    colorGrey57 = grey(0.57f).toColor();
    SkinCanvas canvas;
    for (const SkinImage& s : skinImages) {
        s.image.reset();
        s.image.create(s.width, s.height);
        s.draw(canvas, s.image);
    }
    buildFont(smallFont, smallFontRecord, smallFontBitmap);
}

const char* skinImageName(const Image* image) {
    for (const SkinImage& s : skinImages) {
        if (&s.image == image) {
            return s.name;
        }
    }
    return nullptr;
}

void unloadSkin() {
    releaseFont(smallFont);
    for (int i = static_cast<int>(std::size(skinImages)) - 1; i >= 0; --i) {
        skinImages[i].image.reset();
    }
}
