// What a host passes to the editor's open() instead of a native window to get
// a headless window: the address of this record, starting with its signature.
// While the editor is open the module publishes its window here, so the host
// can script input and read the screen back.
#pragma once

#include <cstdint>
#include <cstring>

class HeadlessWindow;

inline constexpr char HeadlessSignature[16] = "vorn headless 1";

struct HeadlessParent {
    char signature[16];
    // Size of the parent area, used to centre a window in it.
    std::int32_t width;
    std::int32_t height;
    // Set by the module while its window exists, null otherwise.
    HeadlessWindow* window;
};

inline void initHeadlessParent(HeadlessParent& parent, int width, int height) {
    std::memcpy(parent.signature, HeadlessSignature, sizeof parent.signature);
    parent.width = width;
    parent.height = height;
    parent.window = nullptr;
}

// The record at address, when the memory there starts with the signature.
// The caller vouches that sizeof(HeadlessParent) bytes there can be read.
inline HeadlessParent* headlessParentAt(void* address) {
    auto* parent = static_cast<HeadlessParent*>(address);
    if (!parent || std::memcmp(parent->signature, HeadlessSignature, sizeof HeadlessSignature))
        return nullptr;
    return parent;
}
