// A rotary control: drags turn into values (vertically, horizontally or
// around its centre; finer with Shift), Ctrl-click restores the default.
// It keeps a private background image, so that it can be repainted alone on
// every pass of a drag without redrawing what lies behind it.
#pragma once

#include <cstdint>

#include "widgets/control.h"

class Image;
class ImageView;

enum KnobDragMode : std::int32_t {
    DragVertical = 0,
    DragHorizontal = 1,
    DragCircular = 2,
};

class Knob : public Control {
  public:
    Knob(const Rect* bounds, ControlListener* listener, int tag, int steps);
    ~Knob() override;

    bool mouseDown(ViewContext* ctx, const PointPayload* pt) override;
    // Follows the pointer with hovered when hoverTracking is set; never
    // offers the move to the children.
    bool mouseMove(ViewContext* ctx, const PointPayload* pt) override;

    // Shows the part of image from (x, y) on behind the knob (null: none,
    // so the next draw snapshots the canvas). Drops a snapshot of its own.
    void setBackgroundImage(Image* image, int x, int y);

    // Fraction of a turn left out of the sweep, centred at the bottom.
    float gap;
    float sensitivity = 1.0f;
    std::int32_t dragMode = DragVertical;
    // Plain drags move by sensitivity over the knob's size per pixel rather
    // than by 1/64 of the range times sensitivity.
    bool fixedSensitivity = false;
    // Tiled and hidden: the tree never draws it, the knob does, first.
    ImageView* background;
    bool ownsBackgroundImage = false;

  protected:
    // The background image, taken from the canvas under the knob on the
    // first draw that finds none, then drawn.
    void drawBackground(ViewContext* ctx);

    // Counts every image given to the background by the knob itself (by
    // setBackgroundImage, or a snapshot taken), so that a new image tells
    // itself apart from the old one even at the same address.
    std::uint32_t backgroundChanges = 0;

  private:
    // Direction of p from the centre in half-turns: 0 straight up, positive
    // clockwise, -1..1.
    float angleOf(const PointPayload& p) const;
    float dragValue(float anchorValue, const PointPayload& anchor, const PointPayload& p, bool fine,
                    float travel, float fineScale) const;
};
