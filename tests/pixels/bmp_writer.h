// Builds Windows bitmap files in memory for the reader's tests: the 14-byte
// file header, the 40-byte information header, the colour table and the rows
// bottom first, each padded to four bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// values must hold width * height entries. Below 24 bits each must fit in the depth, since
// writeBmp packs them without masking.
struct BmpPicture {
    int width = 0;
    int height = 0;
    int bits = 0;
    // Stored colour table entries as 0xXXRRGGBB.
    std::vector<std::uint32_t> palette;
    // Top row first: colours for 32 and 24 bits, palette indices otherwise.
    std::vector<std::uint32_t> values;
};

// Low byte first. The two bytes must already exist, as nothing here grows the file.
inline void put16(std::vector<unsigned char>& file, std::size_t at, std::uint32_t value) {
    file[at] = static_cast<unsigned char>(value);
    file[at + 1] = static_cast<unsigned char>(value >> 8);
}

inline void put32(std::vector<unsigned char>& file, std::size_t at, std::uint32_t value) {
    put16(file, at, value & 0xFFFF);
    put16(file, at + 2, value >> 16);
}

constexpr std::size_t bmpWidthAt = 18;
constexpr std::size_t bmpHeightAt = 22;
constexpr std::size_t bmpBitsAt = 28;
constexpr std::size_t bmpPixelOffsetAt = 10;

// The 54 header bytes plus four per stored entry, so a shortened palette moves the pixels forward.
inline std::size_t bmpPixelOffset(const BmpPicture& picture) {
    return 54 + 4 * picture.palette.size();
}

inline std::vector<unsigned char> writeBmp(const BmpPicture& picture) {
    std::vector<unsigned char> file(bmpPixelOffset(picture), 0);
    file[0] = 'B';
    file[1] = 'M';
    // The size equals the pixel offset only until the first row is appended.
    put32(file, bmpPixelOffsetAt, static_cast<std::uint32_t>(file.size()));
    put32(file, 14, 40);
    put32(file, bmpWidthAt, static_cast<std::uint32_t>(picture.width));
    put32(file, bmpHeightAt, static_cast<std::uint32_t>(picture.height));
    put16(file, 26, 1);
    put16(file, bmpBitsAt, static_cast<std::uint32_t>(picture.bits));
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        put32(file, 54 + 4 * i, picture.palette[i]);
    }

    for (int stored = 0; stored < picture.height; ++stored) {
        const std::size_t rowStart = file.size();
        // The first stored row is the picture's last.
        const std::uint32_t* row = picture.values.data() + std::size_t(picture.height - 1 - stored) * picture.width;
        unsigned pending = 0;
        int pendingBits = 0;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t v = row[x];
            if (picture.bits >= 24) {
                for (int byte = 0; byte < picture.bits / 8; ++byte) {
                    // Blue goes first, then green and red; 24 bits drop the top byte.
                    file.push_back(static_cast<unsigned char>(v >> (8 * byte)));
                }
                continue;
            }
            // Earlier pixels end up in the higher bits: at 4 bits, 7 then 14 give 0x7E. Depths 1,
            // 4 and 8 divide a byte, so the count meets 8 exactly.
            pending = pending << picture.bits | v;
            pendingBits += picture.bits;
            if (pendingBits == 8) {
                file.push_back(static_cast<unsigned char>(pending));
                pending = 0;
                pendingBits = 0;
            }
        }
        if (pendingBits > 0) {
            // A partly filled last byte is left-aligned: nine 1-bit pixels leave one bit, moved up
            // by 7.
            file.push_back(static_cast<unsigned char>(pending << (8 - pendingBits)));
        }
        // Measured from the row's start, because the pixel offset itself is not a multiple of
        // four. Five 8-bit pixels get three zeros.
        while ((file.size() - rowStart) % 4 != 0) {
            file.push_back(0);
        }
    }
    // The total is known only after the last row's padding.
    put32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}
