// Canonical Huffman tables (T.81 Annex C) and symbol decoding.
#pragma once

#include "jpeg/jpeg_stream.h"

#include <cstdint>

struct HuffmanTable {
    static constexpr int lookaheadBits = 9;

    // An empty table: no code of any length.
    HuffmanTable();

    std::uint8_t counts[17];   // codes of each length 1 to 16, as in the file
    std::uint16_t minCode[17]; // first code of each length, 0xFFFF if none
    std::uint16_t maxCode[17]; // last code of each length, 0 if none
    // At length * 256 + index within length. Only entries of existing codes
    // are ever read (a range that wraps past 16 bits holds no code), so
    // nothing else is written.
    std::uint8_t symbols[17 * 256];
    // For each value of the next lookaheadBits bits: the length of the code
    // they start with (0 when it is longer) and its symbol.
    std::uint8_t lookaheadLength[1 << lookaheadBits];
    std::uint8_t lookaheadSymbol[1 << lookaheadBits];
    // For AC coding: when the lookahead bits hold a code with a non-zero
    // size and all its extra bits, the bits they take together (else 0),
    // the run of zeros and the coefficient, side by side in one entry. The
    // end-of-block code has an entry too, its run endOfBlockRun.
    static constexpr std::uint8_t endOfBlockRun = 0xFF;
    struct Coefficient {
        std::uint8_t length;
        std::uint8_t run;
        std::int16_t value;
    };
    Coefficient fastAc[1 << lookaheadBits];

    // counts[1..16] from the file; symbols in file order, grouped by length.
    void build(const std::uint8_t fileCounts[16], const std::uint8_t* fileSymbols);

  private:
    void clearLookahead();
};

// No code of the table fits the next bits.
constexpr int huffmanNone = -1;

// Tries every code length from firstLength to 16 against the table's code
// ranges; the first that fits is consumed and its symbol returned. Inline so
// that a reader held in registers stays there.
inline int searchHuffman(JpegStream& stream, const HuffmanTable& table, int firstLength) {
    for (int length = firstLength; length <= 16; ++length) {
        unsigned code = stream.peekBits(length);
        if (table.minCode[length] <= code && code <= table.maxCode[length]) {
            stream.skipBits(length);
            return table.symbols[length * 256 + ((code - table.minCode[length]) & 0xFF)];
        }
    }
    return huffmanNone;
}

// The same result as searchHuffman from length 1, with short codes found in
// the lookahead table.
inline int decodeHuffman(JpegStream& stream, const HuffmanTable& table) {
    unsigned next = stream.peekBits(HuffmanTable::lookaheadBits);
    int length = table.lookaheadLength[next];
    if (length == 0) {
        return searchHuffman(stream, table, HuffmanTable::lookaheadBits + 1);
    }
    stream.skipBits(length);
    return table.lookaheadSymbol[next];
}
