#include "window/x11/x11_errors.h"

#include <array>

namespace {

struct KeptDisplay {
    Display* display;
    int firstError;
};

// The module opens at most a few connections (one per window and one per
// screen canvas); more than this keep the host's handling.
std::array<KeptDisplay, 16> kept = {};
int keptCount = 0;
XErrorHandler previousHandler = nullptr;

KeptDisplay* find(Display* display) {
    for (KeptDisplay& entry : kept) {
        if (entry.display == display) {
            return &entry;
        }
    }
    return nullptr;
}

int handleError(Display* display, XErrorEvent* event) {
    if (KeptDisplay* entry = find(display)) {
        if (entry->firstError == 0) {
            entry->firstError = event->error_code;
        }
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

} // namespace

void keepErrors(Display* display) {
    KeptDisplay* slot = find(nullptr);
    if (!display || !slot) {
        return;
    }
    *slot = {display, 0};
    if (keptCount++ == 0) {
        previousHandler = XSetErrorHandler(handleError);
    }
}

void forgetErrors(Display* display) {
    KeptDisplay* entry = display ? find(display) : nullptr;
    if (!entry) {
        return;
    }
    *entry = {nullptr, 0};
    if (--keptCount > 0) {
        return;
    }
    // Put the earlier handler back unless someone replaced ours meanwhile;
    // the module may be unloaded and must not stay installed.
    XErrorHandler current = XSetErrorHandler(previousHandler);
    if (current != handleError) {
        XSetErrorHandler(current);
    }
    previousHandler = nullptr;
}

int takeError(Display* display) {
    XSync(display, False);
    KeptDisplay* entry = find(display);
    if (!entry) {
        return 0;
    }
    const int error = entry->firstError;
    entry->firstError = 0;
    return error;
}
