#include "jpeg/huffman_table.h"

#include <cstring>

void HuffmanTable::build(const std::uint8_t fileCounts[16], const std::uint8_t* fileSymbols) {
    std::memset(symbols, 0, sizeof symbols);
    std::memset(lookaheadLength, 0, sizeof lookaheadLength);
    std::memset(lookaheadSymbol, 0, sizeof lookaheadSymbol);
    std::memset(acLength, 0, sizeof acLength);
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
        for (int i = 0; i < count; ++i)
            symbols[length * 256 + i] = fileSymbols[next++];
    }
    // A lookahead entry must give what the search would: the first length
    // whose range holds the leading bits of the entry's value.
    for (unsigned value = 0; value < 1u << lookaheadBits; ++value) {
        for (int length = 1; length <= lookaheadBits; ++length) {
            unsigned prefix = value >> (lookaheadBits - length);
            if (minCode[length] <= prefix && prefix <= maxCode[length]) {
                lookaheadLength[value] = static_cast<std::uint8_t>(length);
                const std::uint8_t symbol =
                    symbols[length * 256 + ((prefix - minCode[length]) & 0xFF)];
                lookaheadSymbol[value] = symbol;
                const int size = symbol & 15;
                if (size != 0 && length + size <= lookaheadBits) {
                    // receiveExtend of the size bits behind the code.
                    int bits = static_cast<int>(value >> (lookaheadBits - length - size)) &
                               ((1 << size) - 1);
                    if (bits < 1 << (size - 1))
                        bits = bits - (1 << size) + 1;
                    acLength[value] = static_cast<std::uint8_t>(length + size);
                    acRun[value] = static_cast<std::uint8_t>(symbol >> 4);
                    acValue[value] = static_cast<std::int16_t>(bits);
                }
                break;
            }
        }
    }
}

int searchHuffman(JpegStream& stream, const HuffmanTable& table, int firstLength) {
    for (int length = firstLength; length <= 16; ++length) {
        unsigned code = stream.peekBits(length);
        if (table.minCode[length] <= code && code <= table.maxCode[length]) {
            stream.skipBits(length);
            return table.symbols[length * 256 + ((code - table.minCode[length]) & 0xFF)];
        }
    }
    return huffmanNone;
}
