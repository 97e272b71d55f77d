// What a host passes to the editor's open() instead of a native window to get
// a headless window: the address of this record, starting with its signature.
// While the editor is open the module publishes its window here, so the host
// can script input and read the screen back, and a function that describes
// the window's view tree, so the host can read that without calling into the
// module's code by name. The signature names the layout: a record of another
// layout is not taken for this one.
#pragma once

#include <cstdint>
#include <cstring>

class HeadlessWindow;
struct HeadlessParent;

inline constexpr char HeadlessSignature[16] = "vorn headless 2";

// Receives one line of text, without its line end; the text lives only for
// the call.
using HeadlessLineSink = void (*)(void* context, const char* text, std::int32_t length);
// Passes every line of the view dump of parent's window to sink, in order.
// Answers the number of lines, or -1 when the record has no window.
using HeadlessViewDump = std::int32_t (*)(HeadlessParent* parent, HeadlessLineSink sink,
                                          void* context);

struct HeadlessParent {
    char signature[16];
    // Size of the parent area, used to centre a window in it.
    std::int32_t width;
    std::int32_t height;
    // Set by the module while its window exists, null otherwise.
    HeadlessWindow* window;
    // Set by the module while a view tree lives on window, null otherwise.
    HeadlessViewDump dumpViews;
};

inline void initHeadlessParent(HeadlessParent& parent, int width, int height) {
    std::memcpy(parent.signature, HeadlessSignature, sizeof parent.signature);
    parent.width = width;
    parent.height = height;
    parent.window = nullptr;
    parent.dumpViews = nullptr;
}

// The record at address, when the memory there starts with the signature.
// The caller vouches that sizeof(HeadlessParent) bytes there can be read.
inline HeadlessParent* headlessParentAt(void* address) {
    auto* parent = static_cast<HeadlessParent*>(address);
    if (!parent || std::memcmp(parent->signature, HeadlessSignature, sizeof HeadlessSignature)) {
        return nullptr;
    }
    return parent;
}
