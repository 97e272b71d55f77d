// decodeJpeg against libjpeg-turbo on the same files, timed alike in the same
// run (bench_timing.h): the module's two embedded textures, and a larger
// synthetic photograph. libjpeg-turbo is set up like our decoder: float
// inverse DCT, plain upsampling, 32-bit pixels bottom row first. "ratio" is
// our time over libjpeg-turbo's (below 1: we are faster); the rates are
// megapixels per second.
#include <benchmark/benchmark.h>

#include "bench_timing.h"
#include "jpeg/decode_jpeg.h"
#include "libjpeg_codec.h"
#include "skin/skin_pictures.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// Smooth colour fields with edges and a little grain, like a photograph.
std::vector<unsigned char> photoLike(int width, int height) {
    // Three bytes per pixel, red first, rows from the top down with no padding between them.
    std::vector<unsigned char> rgb(3u * width * height);
    unsigned seed = 99;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double fx = x / static_cast<double>(width), fy = y / static_cast<double>(height);
            double ridge = std::sin(fx * 7 + std::cos(fy * 5) * 2);
            bool sky = fy < 0.35 + 0.1 * std::sin(fx * 11);
            // Unsigned arithmetic wraps, and the seed is fixed, so every run encodes the same
            // picture.
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7.
            int grain = static_cast<int>(seed >> 28) - 8;
            unsigned char* p = &rgb[3u * (y * width + x)];
            // No channel needs clamping: the lowest sum is 60 - 30 - 8 = 22 and the highest 220 +
            // 7 = 227, both within a byte.
            p[0] =
                static_cast<unsigned char>(sky ? 90 + 40 * fy + grain : 100 + 60 * ridge + grain);
            p[1] =
                static_cast<unsigned char>(sky ? 140 + 60 * fy + grain : 110 + 50 * ridge + grain);
            p[2] =
                static_cast<unsigned char>(sky ? 220 - 30 * fx + grain : 60 + 30 * ridge + grain);
        }
    }
    return rgb;
}

// A failed encode is only printed; decodeBoth then skips the benchmark if either decoder refuses
// what comes back.
JpegBytes encode(int width, int height, int h, int v, int quality) {
    EncodeOptions o;
    o.width = width;
    o.height = height;
    o.h = h;
    o.v = v;
    o.quality = quality;
    JpegBytes file;
    if (!libjpegEncode(photoLike(width, height), o, file)) {
        std::fprintf(stderr, "libjpeg-turbo could not encode the benchmark picture\n");
    }
    return file;
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, which onError
// casts to the whole trap.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default ends the process; the jump
// makes the decode return false instead.
void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// libjpeg-turbo decoding into 0xXXRRGGBB pixels, bottom row first like ours.
bool libjpegDecodeBottomUp(const JpegBytes& file, std::uint32_t* pixels, int width, int height) {
    jpeg_decompress_struct info;
    ErrorTrap trap;
    // This call fills in every handler, so our own error_exit has to be set after it.
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets the defaults and jpeg_start_decompress acts on them, so the choices
    // belong between the two.
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = FALSE;
    // Bytes in the order B, G, R, X read as 0xXXRRGGBB on a little-endian machine.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // Whole MCU rows at a time, so that the merged upsampler need not copy.
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[16];
        const int count = std::min(16, static_cast<int>(info.output_height - info.output_scanline));
        for (int i = 0; i < count; ++i) {
            // With height 40, the pass starting at scanline 32 has count 8 and fills rows 7 down
            // to 0.
            rows[i] = reinterpret_cast<JSAMPROW>(
                pixels + static_cast<std::size_t>(height - 1 - info.output_scanline - i) * width);
        }
        // May deliver fewer rows than asked; the loop goes by output_scanline, which counts those
        // delivered.
        jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void decodeBoth(benchmark::State& state, const JpegBytes& file) {
    Image probe;
    // The untimed trials of both decoders give the size and catch a refusal here, since the timed
    // calls ignore their results.
    if (!decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &probe)) {
        state.SkipWithError("decodeJpeg refused the file");
        return;
    }
    const int width = probe.width, height = probe.height;
    std::vector<std::uint32_t> theirs(static_cast<std::size_t>(width) * height);
    if (!libjpegDecodeBottomUp(file, theirs.data(), width, height)) {
        state.SkipWithError("libjpeg-turbo refused the file");
        return;
    }
    // 1024 x 768 exceeds 1 << 18 pixels, so the division gives 0 and max makes it one call; 256 x
    // 256 would get four.
    const PairTiming t = timeAgainst(
        state, std::max(1, (1 << 18) / (width * height)),
        [&] {
            Image out;
            decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &out);
            benchmark::DoNotOptimize(out.pixels);
        },
        [&] { libjpegDecodeBottomUp(file, theirs.data(), width, height); });
    const double pixels = static_cast<double>(width) * height;
    // Pixels per nanosecond times 1e3 is megapixels per second.
    state.counters["ours_Mpx_per_s"] = pixels / t.workNs * 1e3;
    state.counters["libjpeg_Mpx_per_s"] = pixels / t.baselineNs * 1e3;
    state.counters["width"] = width;
    state.counters["height"] = height;
}

void BM_JpegWideTexture(benchmark::State& state) {
    decodeBoth(state, JpegBytes(wideTexture, wideTexture + wideTextureBlock));
}
void BM_JpegTallTexture(benchmark::State& state) {
    decodeBoth(state, JpegBytes(tallTexture, tallTexture + tallTextureBlock));
}
void BM_JpegPhoto1024x768(benchmark::State& state) {
    decodeBoth(state, encode(1024, 768, 2, 2, 90));
}

// Manual time takes what timeAgainst reports, our decoder's block alone, leaving out the baseline
// and the encoding.
BENCHMARK(BM_JpegWideTexture)->UseManualTime();
BENCHMARK(BM_JpegTallTexture)->UseManualTime();
BENCHMARK(BM_JpegPhoto1024x768)->UseManualTime();

} // namespace
