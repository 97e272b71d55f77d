// The root view's side of the platform: it owns the editor's child window and
// the screen canvas, and turns the window's numbered events into dispatch
// down the tree. A paint request only copies pixels again: the canvas always
// holds the whole panel as last drawn. On a headless window the root also
// publishes the dump of its tree.
#include "widgets/scoped_retain.h"
#include "widgets/view.h"
#include "widgets/view_dump.h"
#include "window/headless/headless_window.h"
#include "window/platform_window.h"
#include "window/screen_canvas.h"

void View::createRootWindow(void* parentWindow) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    window = createPlatformWindow(parentWindow, "editor", this, width, height, handleRootEvent);
    canvas = createScreenCanvas(window, width, height);
    // A host driving the headless window reads the tree through its record.
    if (auto* headless = dynamic_cast<HeadlessWindow*>(window)) {
        headless->publishViewDump(dumpHeadlessViews);
    }
}

int View::handleRootEvent(Window* window, std::uint32_t code, void* payload) {
    auto* root = static_cast<View*>(window->userData);
    // Hidden only while being built or torn down; nothing may reach the tree.
    if (!root || !root->visible) {
        return 0;
    }
    // A handler can close the editor through the nested message pump; the
    // root must outlive the dispatch it is running.
    ScopedRetain held(root);
    ViewContext ctx = {window, root->canvas};
    int result = 0;
    switch (code) {
    case EvPaint: {
        const auto* area = static_cast<const RectPayload*>(payload);
        if (root->canvas && area->right > area->left && area->bottom > area->top) {
            root->canvas->present(area->left, area->top, area->right - 1, area->bottom - 1);
        }
        break;
    }
    case EvLeftDown:
    case EvRightDown:
        root->mouseDown(&ctx, static_cast<const PointPayload*>(payload));
        break;
    case EvLeftDouble:
    case EvRightDouble:
        result = root->doubleClick(&ctx, static_cast<const PointPayload*>(payload),
                                   code == EvRightDouble)
                     ? 1
                     : 0;
        break;
    case EvMouseMove:
        root->mouseMove(&ctx, static_cast<const PointPayload*>(payload));
        break;
    default:
        break;
    }
    return result;
}
