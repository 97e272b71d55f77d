// vorn-tool bmp IN.bmp OUT.png: reads a Windows bitmap with the module's
// reader and writes what it read as an opaque PNG; a bitmap has no alpha, so
// the pixels' top byte is dropped.
#include "commands.h"
#include "png_writer.h"
#include "read_file.h"

#include "pixels/image.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Offsets in the file of the information header's fields the messages name.
constexpr std::size_t widthOffset = 18;
constexpr std::size_t heightOffset = 22;
constexpr std::size_t depthOffset = 28;

long headerField(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    if (bytes.size() < at + size) {
        return 0;
    }
    unsigned long value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + i];
    }
    return size == 4 ? static_cast<long>(static_cast<std::int32_t>(value))
                     : static_cast<long>(value);
}

unsigned depthOf(const std::vector<unsigned char>& bytes) {
    return static_cast<unsigned>(headerField(bytes, depthOffset, 2));
}

std::string depthText(unsigned bits) {
    return std::to_string(bits) + (bits == 1 ? " bit" : " bits") + " per pixel";
}

bool readableDepth(unsigned bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// What the reader's error code means for this file.
std::string describeError(int code, const std::vector<unsigned char>& bytes) {
    const unsigned bits = depthOf(bytes);
    switch (code) {
    case 1:
        return "shorter than a bitmap's 14-byte file header";
    case 2:
        return "not a Windows bitmap (it does not start with \"BM\")";
    case 3:
        return "ends before its pixel data";
    case 4:
        if (!readableDepth(bits)) {
            return depthText(bits) + " is a depth the reader does not read (1, 4, 8, 24 or 32)";
        }
        return "its header describes a " + std::to_string(headerField(bytes, widthOffset, 4)) +
               " x " + std::to_string(headerField(bytes, heightOffset, 4)) + " picture at " +
               depthText(bits) + ", more than the pixel data holds";
    }
    return "unknown error";
}

} // namespace

int runBmpCommand(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-tool bmp IN.bmp OUT.png\n");
        return 2;
    }
    std::vector<unsigned char> bytes;
    if (!readFile(argv[0], bytes)) {
        std::fprintf(stderr, "%s: cannot read the file (%s)\n", argv[0], std::strerror(errno));
        return 1;
    }
    // A size of 0 would switch the reader's length checks off.
    if (bytes.empty()) {
        std::fprintf(stderr, "%s: bitmap error 1: the file is empty\n", argv[0]);
        return 1;
    }
    Image image;
    const int code = image.loadBmp(bytes.data(), static_cast<unsigned>(bytes.size()));
    if (code != 0) {
        std::fprintf(stderr, "%s: bitmap error %d: %s\n", argv[0], code,
                     describeError(code, bytes).c_str());
        return 1;
    }
    if (!writePng(argv[1], image, false)) {
        std::fprintf(stderr, "%s: cannot write the file\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d, %s -> %s\n", argv[0], image.width, image.height,
                depthText(depthOf(bytes)).c_str(), argv[1]);
    return 0;
}
