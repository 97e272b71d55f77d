/*
 * Turns an Image's packed pixels into 8-bit RGB or RGBA bytes and has libpng write them. Pixel
 * bytes and row pointers are complete before the file is opened, so the libpng part works on plain
 * pointers only.
 */
#include "png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by longjmp; nothing with a destructor may live
// between the setjmp and a libpng call, so the rows are made beforehand.
bool writeRows(std::FILE* file, int width, int height, bool withAlpha,
               std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 on the direct call; a later libpng error lands here again with a non-zero
    // value, so this one branch frees the structs for both kinds of failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writePng(const char* path, const Image& image, bool withAlpha) {
    if (!image.pixels || image.width < 1 || image.height < 1) {
        return false;
    }
    const int channels = withAlpha ? 4 : 3;
    const std::size_t rowSize = static_cast<std::size_t>(image.width) * channels;
    std::vector<png_byte> bytes(rowSize * image.height);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) {
        png_bytep out = bytes.data() + rowSize * y;
        rows[y] = out;
        const Color* in = image.pixels + static_cast<std::size_t>(image.width) * y;
        for (int x = 0; x < image.width; ++x) {
            // The top byte is alpha, then red, green and blue: 0x80FF4020 is stored as FF 40 20,
            // followed by 80 when alpha is kept.
            const Color p = in[x];
            *out++ = static_cast<png_byte>(p >> 16);
            *out++ = static_cast<png_byte>(p >> 8);
            *out++ = static_cast<png_byte>(p);
            if (withAlpha) {
                *out++ = static_cast<png_byte>(p >> 24);
            }
        }
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    // The file is closed even if libpng failed, and a failing close counts as failure too, since
    // buffered data may reach the disk only then.
    bool written = writeRows(file, image.width, image.height, withAlpha, rows);
    return std::fclose(file) == 0 && written;
}
