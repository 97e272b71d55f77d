// The PNG writer for builds without libpng (the Windows cross build): the
// image data goes into uncompressed deflate blocks, which every PNG reader
// accepts. Snapshots are rare and small, so the size does not matter.
#include "png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The CRC that PNG prescribes, worked out bit by bit without a table. 0u - (crc & 1u) is all ones
// when the low bit is set and zero otherwise, which applies the polynomial without a branch. The
// inversions at both ends cancel when an earlier result is passed as crc, so a sum can be
// continued.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// PNG stores its numbers with the high byte first: 258 becomes 00 00 01 02.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The length counts the data alone, while the checksum also covers the four type letters but not
// the length; start marks where that range begins. type must hold at least four characters.
void putChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(&out[start], out.size() - start));
}

// A zlib stream of stored blocks around raw.
std::vector<std::uint8_t> storedZlib(const std::vector<std::uint8_t>& raw) {
    // The two-byte zlib header: deflate with a 32 KB window, the second byte chosen so that 0x7801
    // divides by 31, as the format demands.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // Runs at least once, so that empty input still gets the final block a deflate stream must end
    // with.
    do {
        // A block's length field has 16 bits: 70000 bytes become blocks of 65535 and 4465.
        const std::size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        // The low bit marks the last block, and the zero bits above it mean stored. The length
        // follows low byte first, then its complement: 4465 is 0x1171, written 71 11 8E EE.
        out.push_back(at + length == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 over the raw bytes, without the block headers. The single byte 1 gives a = 2 and b
    // = 2, hence 0x00020002.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

bool writePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height,
                  std::string& error) {
    // Each row starts with filter type 0 (none).
    std::vector<std::uint8_t> raw;
    // One filter byte plus three per pixel in each row: 2 by 2 pixels take 14 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", storedZlib(raw));
    putChunk(file, "IEND", {});

    // Opened once the complete file is in memory; a short write counts as failure, and the file is
    // closed either way.
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out && std::fclose(out) != 0) {
        ok = false;
    }
    if (!ok) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
    }
    return ok;
}
