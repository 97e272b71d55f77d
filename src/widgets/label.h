// One line of text on a shaded bevel, optionally tinted by a highlight while
// the pointer is over it or while it is marked. Takes no press itself.
#pragma once

#include <cstdint>

#include "draw/canvas.h"
#include "widgets/control.h"

class Bevel;
struct Font;

class Label : public Control {
  public:
    // No listener, tag 0, steps 0; the text is copied (null: no text).
    Label(const Rect* bounds, const char* text);
    ~Label() override;
    void draw(ViewContext* ctx) override;

    // Replaces the label's copy of the text; null clears it.
    void setText(const char* newText);

    Color textColor = 0x00FAFAFA;
    bool hasText = false;
    Color highlightColor = 0x00000099;
    PixelOpKind highlightOpKind = OpBlend;
    std::int32_t highlightOpParam = 64;
    bool highlighted = false;
    std::uint8_t hAlign = 1;
    std::uint8_t vAlign = 1;
    std::uint8_t textFlags = 0;
    bool shadow = true;
    // The child that fills the label: style 3, mid grey, not framed.
    Bevel* background;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    const Font* font = nullptr;
    // The label's copy of its text: in shortText when it fits there, which
    // spares a list of many labels an allocation for each.
    char* text = nullptr;

  private:
    static constexpr int shortTextSize = 24;
    char shortText[shortTextSize] = {};
};
