#include "widgets/knob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/canvas.h"
#include "pixels/image.h"
#include "widgets/image_view.h"
#include "widgets/scoped_retain.h"

namespace {

// Just below pi, as a float: the circumference factor of a circular drag.
constexpr float circularTravel = 3.14159f;
// Per pixel a plain drag moves the value by travel / 64 over the knob's
// extent along the drag: 1/64 when dragging up or sideways, so 64 pixels
// cover the whole range.
constexpr float plainPerPixel = 0.015625f;

} // namespace

Knob::Knob(const Rect* bounds, ControlListener* listener, int tag, int steps)
    : Control(bounds, listener, tag, steps) {
    const Rect area = {0, 0, bounds->right - bounds->left, bounds->bottom - bounds->top};
    background = new ImageView(&area);
    adoptChild(background);
    background->tiled = true;
    background->hide();
    gap = steps >= 2 && steps <= 9 ? 1.0f / static_cast<float>(steps) : 0.125f;
}

Knob::~Knob() {
    setBackgroundImage(nullptr, 0, 0);
}

void Knob::setBackgroundImage(Image* image, int x, int y) {
    if (ownsBackgroundImage) {
        delete background->image;
        ownsBackgroundImage = false;
    }
    background->image = image;
    background->srcX = x;
    background->srcY = y;
    ++backgroundChanges;
}

// A snapshot is taken only when the canvas lets us read it: an image made
// while drawing is refused would keep uninitialised pixels for good.
void Knob::drawBackground(ViewContext* ctx) {
    Canvas& c = *ctx->canvas;
    if (!background->image && c.beginDraw() == 0) {
        const int w = bounds.right - bounds.left;
        const int h = bounds.bottom - bounds.top;
        auto* snapshot = new Image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                snapshot->pixels[y * w + x] = c.getPixel(bounds.left + x, bounds.top + y);
            }
        }
        c.endDraw();
        background->image = snapshot;
        background->srcX = 0;
        background->srcY = 0;
        ownsBackgroundImage = true;
        ++backgroundChanges;
    }
    if (background->image) {
        background->draw(ctx);
    }
}

bool Knob::mouseMove(ViewContext*, const PointPayload* pt) {
    if (hoverTracking && contains(pt)) {
        if (!hovered) {
            hovered = true;
            dirty = true;
        }
        return true;
    }
    if (hovered) {
        hovered = false;
        dirty = true;
    }
    return false;
}

float Knob::angleOf(const PointPayload& p) const {
    const double dx = p.x - (bounds.left + bounds.right) * 0.5;
    const double dy = p.y - (bounds.top + bounds.bottom) * 0.5;
    return static_cast<float>(std::atan2(dx, -dy) / std::numbers::pi);
}

float Knob::dragValue(float anchorValue, const PointPayload& anchor, const PointPayload& p,
                      bool fine, float travel, float fineScale) const {
    const float width = static_cast<float>(bounds.right - bounds.left);
    const float height = static_cast<float>(bounds.bottom - bounds.top);
    const float dx = static_cast<float>(p.x - anchor.x);
    const float dy = static_cast<float>(p.y - anchor.y);
    if (fine) {
        if (dragMode == DragHorizontal) {
            return anchorValue + dx / fineScale;
        }
        if (dragMode == DragCircular) {
            return anchorValue +
                   (((angleOf(p) - angleOf(anchor)) / (1.0f - gap) + 1.0f) * 0.5f - 0.5f) * 0.125f;
        }
        return anchorValue - dy / fineScale;
    }
    const float k = fixedSensitivity ? sensitivity : travel * plainPerPixel * sensitivity;
    if (dragMode == DragHorizontal) {
        return anchorValue + dx * k / width;
    }
    if (dragMode == DragCircular) {
        return (angleOf(p) / (1.0f - gap) + 1.0f) * 0.5f;
    }
    return anchorValue - dy * k / height;
}

// Shift switches to fine adjustment; each switch re-anchors at the current
// value and pointer, so the value never jumps. Any drag mode other than the
// horizontal and circular ones drags vertically.
bool Knob::mouseDown(ViewContext* ctx, const PointPayload* pt) {
    const KeyState* k = pollInput(ctx);
    if (k->ctrl) {
        if (k->leftButton) {
            setValue(defaultValue);
            notify(ctx);
        }
        return false;
    }
    if (!k->leftButton) {
        return false;
    }
    ScopedRetain hold(this);
    float anchorValue = getValue();
    PointPayload anchor = *pt;
    bool fine = false;
    notify(ctx);

    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const float travel = dragMode == DragHorizontal ? static_cast<float>(width)
                         : dragMode == DragCircular
                             ? static_cast<float>(std::min(width, height)) * circularTravel
                             : static_cast<float>(height);
    // Fewer than one step would divide by zero: such a knob is continuous.
    const int fineSteps = std::max(steps, 1);
    float fineScale = travel <= 2.0f * fineSteps
                          ? 2.0f * fineSteps
                          : travel * (2.0f * travel / static_cast<float>(fineSteps) + 1.0f);
    fineScale *= sensitivity;

    for (;;) {
        k = pollInput(ctx);
        if (!k->leftButton) {
            break;
        }
        const bool wantsFine = k->shift;
        const PointPayload p = mousePosition(ctx);
        if (wantsFine != fine) {
            anchorValue = getValue();
            anchor = p;
        }
        fine = wantsFine;
        setValue(dragValue(anchorValue, anchor, p, fine, travel, fineScale));
        notifyIfChanged(ctx);
        if (!modalIdle()) {
            break;
        }
    }
    return true;
}
