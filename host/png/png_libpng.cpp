// The PNG writer where libpng is installed.
#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Owns the two libpng structures, so that they are freed on every way out of the block below,
// including after an error jump. Either may still be null: info is passed on only if it was
// created, and libpng ignores a null png.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

} // namespace

bool writePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height,
                  std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Three bytes per pixel. Both factors are widened before multiplying, so the product is not
    // computed in int.
    std::vector<png_byte> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              3);
    // Each cast keeps the low eight bits: 0x00123456 becomes 0x12, 0x34, 0x56.
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        rgb[3 * i] = static_cast<png_byte>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<png_byte>(pixels[i]);
    }
    // The pointers lead into rgb, which must not be resized until the image is written.
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = &rgb[static_cast<std::size_t>(y) * width * 3];
    }

    // Set to true after the last libpng call, so an error jump finds it still false and unchanged
    // since setjmp.
    bool ok = false;
    {
        PngWrite writer;
        writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (writer.png) {
            writer.info = png_create_info_struct(writer.png);
        }
        // libpng reports its errors by jumping back here.
        if (writer.info && !setjmp(png_jmpbuf(writer.png))) {
            png_init_io(writer.png, file);
            png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width),
                         static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(writer.png, writer.info);
            png_write_image(writer.png, rows.data());
            png_write_end(writer.png, nullptr);
            ok = true;
        }
    }
    // Buffered data may reach the disk only now, so a full disk can first show up here.
    if (std::fclose(file) != 0) {
        ok = false;
    }
    if (!ok) {
        error = "writing " + path + " failed";
    }
    return ok;
}
