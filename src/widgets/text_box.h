// One line of text on an image view, so that the picture behind it shows
// through (a caption on the panel background). Tinted while hovered. Takes
// no press itself.
#pragma once

#include <cstdint>

#include "pixels/color.h"
#include "widgets/control.h"

class ImageView;
struct Font;

class TextBox : public Control {
  public:
    // No listener, tag 0, steps 0; the text is copied (null: no text).
    TextBox(const Rect* bounds, const char* text);
    ~TextBox() override;
    void draw(ViewContext* ctx) override;

    // Replaces the box's copy of the text; null clears it.
    void setText(const char* newText);

    Color textColor = 0x00FAFAFA;
    bool hasText = false;
    std::uint8_t hAlign = 1;
    std::uint8_t vAlign = 1;
    std::uint8_t textFlags = 0;
    bool shadow = true;
    // The child that fills the box: no image until one is given, not tiled.
    ImageView* background;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    const Font* font = nullptr;
    char* text = nullptr;
};
