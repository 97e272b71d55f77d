#include "jpeg/huffman_table.h"

#include <cstring>

HuffmanTable::HuffmanTable() {
    for (int length = 0; length <= 16; ++length) {
        counts[length] = 0;
        minCode[length] = 0xFFFF;
        maxCode[length] = 0;
    }
    clearLookahead();
}

void HuffmanTable::clearLookahead() {
    // Whole entries: a loop over the length fields alone runs several times
    // slower than the plain fill.
    std::memset(lookaheadLength, 0, sizeof lookaheadLength);
    std::memset(fastAc, 0, sizeof fastAc);
}

void HuffmanTable::build(const std::uint8_t fileCounts[16], const std::uint8_t* fileSymbols) {
    counts[0] = 0;
    minCode[0] = 0xFFFF;
    maxCode[0] = 0;
    // Code arithmetic is 16-bit: tables of corrupt files whose counts overflow
    // the code space wrap the same way everywhere.
    std::uint16_t code = 0;
    int next = 0;
    for (int length = 1; length <= 16; ++length) {
        int count = fileCounts[length - 1];
        counts[length] = static_cast<std::uint8_t>(count);
        minCode[length] = code;
        code = static_cast<std::uint16_t>(code + count);
        maxCode[length] = static_cast<std::uint16_t>(code - 1);
        code = static_cast<std::uint16_t>(code * 2);
        if (count == 0) {
            minCode[length] = 0xFFFF;
            maxCode[length] = 0;
        }
        for (int i = 0; i < count; ++i) {
            symbols[length * 256 + i] = fileSymbols[next++];
        }
    }

    // A lookahead entry must give what the search would: the first length
    // whose range holds the entry's leading bits. Filling the longest codes
    // first and letting shorter ones overwrite them gives exactly that, even
    // for the overlapping ranges of broken tables.
    clearLookahead();
    for (int length = lookaheadBits; length >= 1; --length) {
        const unsigned first = minCode[length];
        const unsigned limit = 1u << length;
        const unsigned last = maxCode[length] < limit ? maxCode[length] : limit - 1;
        const int spare = lookaheadBits - length;
        for (unsigned prefix = first; prefix <= last; ++prefix) {
            const std::uint8_t symbol = symbols[length * 256 + ((prefix - first) & 0xFF)];
            const int size = symbol & 15;
            for (unsigned value = prefix << spare; value < (prefix + 1) << spare; ++value) {
                lookaheadLength[value] = static_cast<std::uint8_t>(length);
                lookaheadSymbol[value] = symbol;
                fastAc[value].length = 0;
                if (symbol == 0x00) {
                    fastAc[value] = {static_cast<std::uint8_t>(length), endOfBlockRun, 0};
                } else if (size != 0 && size <= spare) {
                    // receiveExtend of the size bits behind the code.
                    int bits = static_cast<int>(value >> (spare - size)) & ((1 << size) - 1);
                    if (bits < 1 << (size - 1)) {
                        bits = bits - (1 << size) + 1;
                    }
                    fastAc[value] = {static_cast<std::uint8_t>(length + size),
                                     static_cast<std::uint8_t>(symbol >> 4),
                                     static_cast<std::int16_t>(bits)};
                }
            }
        }
    }
}
