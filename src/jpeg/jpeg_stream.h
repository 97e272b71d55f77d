// The input of one decode and the bit reader over its entropy-coded data.
#pragma once

#include <cstdint>

struct JpegStream {
    bool restartEnabled = false;
    std::uint16_t restartInterval = 0; // MCUs per restart interval
    const unsigned char* data = nullptr;
    std::int32_t position = 0; // index of the next byte to read
    std::uint16_t hiWord = 0;  // 32 bits of entropy-coded data, hiWord first
    std::uint16_t loWord = 0;
    std::uint8_t bitOffset = 0;       // bits of hiWord already consumed, 0 to 15
    std::uint32_t size = 0;           // length of data in bytes
    std::int16_t dcPredictor[3] = {}; // Y, Cb, Cr

    // The 16 unconsumed bits at the front.
    std::uint16_t window() const { return static_cast<std::uint16_t>(peekBits(16)); }

    // The next n bits (1 to 16), without consuming them.
    unsigned peekBits(int n) const {
        return ((static_cast<std::uint32_t>(hiWord) << 16 | loWord) << bitOffset) >> (32 - n);
    }

    // Consumes n bits (1 to 16), refilling two bytes when hiWord runs out.
    void skipBits(int n) {
        bitOffset = static_cast<std::uint8_t>(bitOffset + n);
        if (bitOffset >= 16) {
            bitOffset = static_cast<std::uint8_t>(bitOffset - 16);
            hiWord = loWord;
            const std::uint32_t at = static_cast<std::uint32_t>(position);
            if (at + 2 <= size && data[at] != 0xFF && data[at + 1] != 0xFF) {
                // Two plain bytes, the usual case.
                loWord = static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
                position += 2;
            } else {
                unsigned high = nextByte();
                loWord = static_cast<std::uint16_t>(high << 8 | nextByte());
            }
        }
    }

    // Reads s bits (1 to 16) as a signed coefficient (T.81 EXTEND).
    std::int16_t receiveExtend(int s) {
        int v = static_cast<int>(peekBits(s));
        if (v < 1 << (s - 1)) {
            v = v - (1 << s) + 1;
        }
        skipBits(s);
        return static_cast<std::int16_t>(v);
    }

    // Steps over the restart marker at position, reloads 32 bits and starts
    // every DC predictor from 0 again.
    void restartSync();

    // Only one bits are left: every unconsumed bit is set and the reader is
    // stuck at a marker or at the end of the data.
    bool exhausted() const {
        std::uint32_t bits = (static_cast<std::uint32_t>(hiWord) << 16 | loWord) << bitOffset;
        if (bits != 0xFFFFFFFFu << bitOffset) {
            return false;
        }
        std::uint32_t at = static_cast<std::uint32_t>(position);
        return at >= size || (data[at] == 0xFF && !(at + 1 < size && data[at + 1] == 0));
    }

  private:
    // One byte of entropy-coded data: a stuffed 0xFF 0x00 pair gives 0xFF;
    // at a marker, or at the end of the data, the reader stays where it is
    // and yields 0xFF (one bits) from then on.
    unsigned nextByte() {
        if (static_cast<std::uint32_t>(position) >= size) {
            return 0xFF;
        }
        unsigned b = data[position];
        if (b != 0xFF) {
            ++position;
            return b;
        }
        if (static_cast<std::uint32_t>(position) + 1 < size && data[position + 1] == 0) {
            position += 2;
        }
        return 0xFF;
    }

    void advance(std::uint32_t count);
};
