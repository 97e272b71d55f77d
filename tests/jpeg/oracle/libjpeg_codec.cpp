/*
 * Puts libjpeg's C interface behind two functions that report a library error as false instead of
 * ending the process. The public functions own the buffers and vectors, while the raw helpers talk
 * to the library and are where its errors jump back to. Encoding is one pass whose output is
 * copied into the caller's vector. Decoding runs its helper twice, first for the dimensions and
 * then for the pixels, and packs the RGB bytes into 32-bit values.
 */
#include "libjpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// The manager must stay the first member: libjpeg hands back only a pointer to it, which onError
// casts to the whole trap.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// makes setjmp return 1, which leads into the cleanup branch.
void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}
void onMessage(j_common_ptr) {}

// libjpeg leaves by longjmp: everything with a destructor is outside these.
bool encodeRaw(const unsigned char* rgb, const EncodeOptions& o, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    trap.manager.output_message = onMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(o.width);
    info.image_height = static_cast<JDIMENSION>(o.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space already set and overwrites the other parameters, so the options are
    // applied after it.
    jpeg_set_defaults(&info);
    if (o.grey) {
        jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    }
    // TRUE caps quantisers at 255 to stay baseline: quality 10 scales by 5000 / 10 = 500 percent,
    // so a base value of 99 would otherwise become 495.
    jpeg_set_quality(&info, o.quality, TRUE);
    if (!o.grey) {
        info.comp_info[0].h_samp_factor = o.h;
        info.comp_info[0].v_samp_factor = o.v;
        info.comp_info[1].h_samp_factor = info.comp_info[1].v_samp_factor = 1;
        info.comp_info[2].h_samp_factor = info.comp_info[2].v_samp_factor = 1;
    }
    info.restart_interval = static_cast<unsigned>(o.restartInterval);
    info.optimize_coding = o.optimizeCoding ? TRUE : FALSE;
    info.arith_code = o.arithmetic ? TRUE : FALSE;
    if (o.progressive) {
        jpeg_simple_progression(&info);
    }
    info.JFIF_major_version = static_cast<UINT8>(o.jfifMajor);
    if (o.exifFirst) {
        info.write_JFIF_header = FALSE;
    }
    jpeg_start_compress(&info, TRUE);
    // Extra markers must be written after jpeg_start_compress and before the first scanline.
    if (o.exifFirst) {
        static const unsigned char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42};
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgb) + 3u * o.width * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool decodeRaw(const unsigned char* data, unsigned size, unsigned char* rgb, int maxPixels, int* width, int* height) {
    jpeg_decompress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    trap.manager.output_message = onMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    // Set after jpeg_read_header, which fills in the defaults and would overwrite earlier choices.
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = FALSE;
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    // A null rgb only asks for the dimensions and succeeds at any size. The product is taken in 64
    // bits because 60000 x 60000 exceeds a 32-bit int.
    if (rgb == nullptr || static_cast<long long>(*width) * *height > maxPixels) {
        jpeg_destroy_decompress(&info);
        return rgb == nullptr;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb + 3u * info.output_width * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool libjpegEncode(const std::vector<unsigned char>& rgb, const EncodeOptions& options, JpegBytes& out) {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = encodeRaw(rgb.data(), options, &buffer, &size);
    if (ok) {
        out.assign(buffer, buffer + size);
    }
    // Also runs after a failure, when the library may already have allocated the buffer; free
    // accepts null.
    std::free(buffer);
    return ok;
}

bool libjpegDecode(const unsigned char* data, unsigned size, std::vector<std::uint32_t>& pixels, int& width,
                   int& height) {
    // The header first, to size the buffer; corrupt headers can claim
    // anything, so very large pictures count as failures here.
    const int maxPixels = 1 << 24;
    if (!decodeRaw(data, size, nullptr, maxPixels, &width, &height)) {
        return false;
    }
    // Repeated here because the dimension query does not apply the limit itself.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > maxPixels) {
        return false;
    }
    std::vector<unsigned char> rgb(3u * width * height);
    if (!decodeRaw(data, size, rgb.data(), maxPixels, &width, &height)) {
        return false;
    }
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Bytes 0x12, 0x34, 0x56 become 0x00123456.
        pixels[i] = static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    }
    return true;
}
