/*
 * Checks Huffman decoding in two ways: against code ranges and decoded symbols worked out by hand,
 * and by running two searches against each other. The first test builds one table and reads a
 * short bit stream through it. The second loads a reader directly with a chosen 16-bit window,
 * copies it, decodes once through each search and compares the results and the reader state. Both
 * rely on build() having filled the table before any decoding call.
 */
#include "jpeg/huffman_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct TableCase {
    const char* name;
    std::vector<std::uint8_t> counts; // lengths 1 to 16
};

HuffmanTable makeTable(const std::vector<std::uint8_t>& counts) {
    // Room for the largest possible table, 16 lengths of 255 codes, so even the overflowing counts
    // have symbols to read.
    std::vector<std::uint8_t> symbols(16 * 255);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        // Since 7 is odd, 256 consecutive entries are all different, so picking a neighbouring
        // code's symbol shows up as a mismatch.
        symbols[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    HuffmanTable t;
    t.build(counts.data(), symbols.data());
    return t;
}

TEST(HuffmanTable, BuildsTheCanonicalCode) {
    // The usual luminance DC table: lengths 2 (one code), 3 (five), 4 to 9.
    const std::uint8_t counts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const std::uint8_t symbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    HuffmanTable t;
    t.build(counts, symbols);
    // A length without codes has its minimum above its maximum, so no code can fall in its range.
    EXPECT_EQ(t.minCode[1], 0xFFFF);
    EXPECT_EQ(t.maxCode[1], 0);
    EXPECT_EQ(t.minCode[2], 0);
    EXPECT_EQ(t.maxCode[2], 0);
    // Canonical step: (last code + 1) doubled. Length 2 ends at 0, so length 3 starts at 2 and its
    // five codes end at 6; length 4 then starts at 14.
    EXPECT_EQ(t.minCode[3], 2);
    EXPECT_EQ(t.maxCode[3], 6);
    EXPECT_EQ(t.minCode[4], 14);
    EXPECT_EQ(t.minCode[9], 510);
    EXPECT_EQ(t.minCode[10], 0xFFFF);
    EXPECT_EQ(t.symbols[2 * 256], 0);
    // Symbols sit at length * 256 + (code - minCode): code 6 of length 3 is entry 4.
    EXPECT_EQ(t.symbols[3 * 256 + 4], 5);
    EXPECT_EQ(t.symbols[9 * 256], 11);

    // 110 is the code of symbol 5; 111111110 of symbol 11; 1111111110 of nothing.
    const unsigned char data[] = {0xFF, 0xD0, 0xDF, 0xE0, 0xFF, 0x00, 0xBF, 0x00, 0x00};
    JpegStream s;
    s.data = data;
    s.size = sizeof data;
    s.restartSync();
    EXPECT_EQ(decodeHuffman(s, t), 5);
    EXPECT_EQ(decodeHuffman(s, t), 11);
    EXPECT_EQ(s.bitOffset, 12);
    // Drops the four zero bits left after 3 + 9 bits, so the next read starts at the stuffed 0xFF.
    s.skipBits(4);
    EXPECT_EQ(decodeHuffman(s, t), huffmanNone);
    EXPECT_EQ(s.bitOffset, 0); // nothing consumed
}

// The lookahead table is only a shortcut: for every 16-bit window, at several
// bit offsets, both searches must give the same symbol and leave the reader
// in the same state, for valid tables and broken ones alike.
TEST(HuffmanTable, LookaheadAgreesWithTheLengthByLengthSearch) {
    const TableCase tables[] = {
        {"luminance DC", {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"luminance AC", {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D}},
        {"chrominance AC", {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77}},
        {"all-ones code", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"codes at the lookahead edge", {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0}},
        {"only 16-bit codes", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200}},
        {"overflowing counts", {255, 255, 3, 0, 17, 255, 1, 0, 0, 90, 0, 255, 0, 0, 4, 255}},
        {"empty", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const TableCase& table : tables) {
        const HuffmanTable t = makeTable(table.counts);
        for (unsigned offset : {0u, 7u, 15u}) {
            for (unsigned bits = 0; bits < 65536; ++bits) {
                // Bytes for the refill once a code runs past the first 16 bits, which at offset 15
                // happens with codes of two bits or more.
                const unsigned char tail[] = {0x5A, 0xC3, 0x00, 0x00};
                JpegStream fast;
                fast.data = tail;
                fast.size = sizeof tail;
                // Puts the window offset bits into the 32-bit word and fills the space behind it
                // with a fixed pattern.
                const std::uint32_t word = (bits << 16 >> offset) | (0xA5A5u >> offset);
                fast.hiWord = static_cast<std::uint16_t>(word >> 16);
                fast.loWord = static_cast<std::uint16_t>(word);
                fast.bitOffset = static_cast<std::uint8_t>(offset);
                ASSERT_EQ(fast.window(), bits);
                // The copy must be taken before decoding, because decodeHuffman advances the
                // reader.
                JpegStream reference = fast;
                const int a = decodeHuffman(fast, t);
                const int b = searchHuffman(reference, t, 1);
                ASSERT_EQ(a, b) << table.name << " bits " << bits << " offset " << offset;
                ASSERT_EQ(fast.bitOffset, reference.bitOffset) << table.name << " " << bits;
                ASSERT_EQ(fast.hiWord, reference.hiWord);
                ASSERT_EQ(fast.loWord, reference.loWord);
                ASSERT_EQ(fast.position, reference.position);
                ASSERT_EQ(fast.window(), reference.window());
            }
        }
    }
}

} // namespace
