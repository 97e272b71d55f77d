// Draws the two JPEG textures of the panel background and encodes them with
// libjpeg-turbo as baseline JFIF (Y sampled 2 x 2, chroma 1 x 1, both
// quantisation tables all ones). A comment segment behind the JFIF header
// pads each file to its fixed length; the bytes go into
// src/skin/texture_data.cpp.
//
//   build/native/tools/make-textures SOURCE_DIR [PREVIEW_DIR]
//
// PREVIEW_DIR also receives the two files as wide.jpg and tall.jpg.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <jpeglib.h>

namespace {

// Grey pictures drawn from anti-aliased shapes: each shape has a brightness,
// and a subsample takes the brightest shape that covers it.
class Picture {
  public:
    Picture(int width, int height) : width(width), height(height), value(width * height, 0.0f) {}

    // A shape is a function telling whether the point (x, y) is inside it.
    template <typename Inside> void add(float brightness, Inside inside) {
        add([=](float, float) { return brightness; }, inside);
    }

    // The same with a brightness that varies over the shape.
    template <typename Brightness, typename Inside>
    void add(Brightness brightness, Inside inside)
        requires(!std::is_arithmetic_v<Brightness>)
    {
        constexpr int n = 8;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                float sum = 0.0f;
                for (int sy = 0; sy < n; ++sy) {
                    for (int sx = 0; sx < n; ++sx) {
                        const float px = x + (sx + 0.5f) / n;
                        const float py = y + (sy + 0.5f) / n;
                        if (inside(px, py)) {
                            sum += brightness(px, py);
                        }
                    }
                }
                const float v = sum / (n * n);
                float& p = value[y * width + x];
                p = std::max(p, v);
            }
        }
    }

    std::vector<unsigned char> rgb() const {
        std::vector<unsigned char> out;
        for (float v : value) {
            const auto b = static_cast<unsigned char>(std::lround(std::min(v, 255.0f)));
            out.insert(out.end(), {b, b, b});
        }
        return out;
    }

    const int width;
    const int height;

  private:
    std::vector<float> value;
};

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// A round-capped stroke along a polyline.
struct Stroke {
    std::vector<float> points; // x0, y0, x1, y1, ...
    float half;
    bool operator()(float x, float y) const {
        for (size_t i = 0; i + 3 < points.size(); i += 2) {
            if (segmentDistance(x, y, points[i], points[i + 1], points[i + 2], points[i + 3]) <=
                half) {
                return true;
            }
        }
        return false;
    }
};

// The centre emblem: an oscillator. A knob ring with its pointer sits in the
// middle; a sine wave runs in from the left and leaves to the right as a
// rounded square wave, both fading towards the ends.
Picture wideTexture() {
    Picture p(298, 67);
    const float cx = 149.0f;
    const float cy = 33.5f;
    const float ring = 23.0f;
    const float amplitude = 9.0f;
    const float period = 36.0f;
    p.add(110.0f,
          [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - ring) <= 1.6f; });
    p.add(110.0f, Stroke{{cx, cy, cx + 9.0f, cy - 13.0f}, 1.6f});
    // Both waves end one period from the centre, on their axis, and a straight
    // lead takes each into the ring.
    p.add(100.0f, Stroke{{cx - period, cy, cx - ring, cy}, 1.2f});
    p.add(100.0f, Stroke{{cx + ring, cy, cx + period, cy}, 1.2f});
    constexpr float pi = 3.14159265f;
    const int segments = 12;
    for (int side = 0; side < 2; ++side) {
        // The wave is cut into pieces so that its brightness can fade.
        const float start = side == 0 ? 14.0f : cx + period;
        const float end = side == 0 ? cx - period : 284.0f;
        for (int s = 0; s < segments; ++s) {
            const float a = start + (end - start) * s / segments;
            const float b = start + (end - start) * (s + 1) / segments;
            const float fade = side == 0 ? (s + 1.0f) / segments : 1.0f - s / float(segments);
            Stroke stroke{{}, 1.2f};
            for (float x = a; x <= b + 0.01f; x += 0.5f) {
                const float phase = 2.0f * pi * (x - cx) / period;
                float y = std::sin(phase);
                if (side == 1) {
                    y = std::tanh(3.0f * y) / std::tanh(3.0f); // a square wave, rounded
                }
                stroke.points.insert(stroke.points.end(), {x, cy - amplitude * y});
            }
            p.add(100.0f * fade, stroke);
        }
    }
    return p;
}

// The relief beside the display window: a grille of slots, one in every
// eight rows and each within whole 8 x 8 blocks across, which keeps the
// file within its length. Each slot is darkest under its upper lip and a little
// lighter towards its floor, and its lower edge catches the light.
Picture tallTexture() {
    Picture p(43, 85);
    for (int i = 0; i < 10; ++i) {
        const float top = 8.0f * i + 2.0f;
        const auto depth = [=](float, float y) { return 255.0f - 28.0f * (y - top); };
        p.add(depth, [=](float x, float y) {
            return x >= 8.0f && x < 40.0f && y >= top && y < top + 4.0f;
        });
    }
    return p;
}

std::vector<unsigned char> encode(const Picture& picture) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Quality 100 makes every entry of both quantisation tables 1.
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    const std::vector<unsigned char> rgb = picture.rgb();
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[cinfo.next_scanline * picture.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<unsigned char> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// Pads the file to exactly length bytes with a comment segment placed right
// behind the JFIF header, which must stay first. False when it does not fit.
bool padToLength(std::vector<unsigned char>& jpeg, size_t length) {
    const size_t app0End = 4 + (jpeg[4] << 8 | jpeg[5]);
    if (jpeg.size() + 4 > length) {
        return jpeg.size() == length;
    }
    const size_t segment = length - jpeg.size();
    const char text[] = "vorn panel texture";
    std::vector<unsigned char> com(segment, ' ');
    com[0] = 0xFF;
    com[1] = 0xFE;
    com[2] = static_cast<unsigned char>((segment - 2) >> 8);
    com[3] = static_cast<unsigned char>((segment - 2) & 0xFF);
    for (size_t i = 0; text[i] && 4 + i < segment; ++i) {
        com[4 + i] = static_cast<unsigned char>(text[i]);
    }
    jpeg.insert(jpeg.begin() + static_cast<long>(app0End), com.begin(), com.end());
    return true;
}

struct Texture {
    const char* name;
    const char* blockName;
    size_t length;
    Picture picture;
};

void writeArray(FILE* out, const char* name, const char* block,
                const std::vector<unsigned char>& bytes) {
    std::fprintf(out, "const unsigned char %s[%s] = {\n", name, block);
    for (size_t i = 0; i < bytes.size(); i += 16) {
        std::fprintf(out, "   ");
        for (size_t j = i; j < bytes.size() && j < i + 16; ++j) {
            std::fprintf(out, " 0x%02X,", bytes[j]);
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-textures SOURCE_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    Texture textures[] = {{"wideTexture", "wideTextureBlock", 8702, wideTexture()},
                          {"tallTexture", "tallTextureBlock", 1289, tallTexture()}};
    const std::string path = std::string(argv[1]) + "/src/skin/texture_data.cpp";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated by tools/textures/make_textures.cpp; do not edit.\n"
                      "#include \"skin/skin_pictures.h\"\n\n"
                      "// clang-format off\n");
    int status = 0;
    for (Texture& t : textures) {
        std::vector<unsigned char> jpeg = encode(t.picture);
        const size_t encoded = jpeg.size();
        if (!padToLength(jpeg, t.length)) {
            std::fprintf(stderr, "%s: %zu bytes encoded, more than %zu\n", t.name, encoded,
                         t.length - 4);
            status = 1;
        }
        std::printf("%s: %d x %d, %zu bytes encoded, %zu stored\n", t.name, t.picture.width,
                    t.picture.height, encoded, jpeg.size());
        std::fprintf(out, "\n");
        writeArray(out, t.name, t.blockName, jpeg);
        if (argc == 3) {
            const std::string preview =
                std::string(argv[2]) + "/" + (t.name[0] == 'w' ? "wide.jpg" : "tall.jpg");
            if (FILE* f = std::fopen(preview.c_str(), "wb")) {
                std::fwrite(jpeg.data(), 1, jpeg.size(), f);
                std::fclose(f);
            }
        }
    }
    std::fprintf(out, "// clang-format on\n");
    std::fclose(out);
    return status;
}
