#include "jpeg/jpeg_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The data lives in a block of exactly its size, so that a read past it is
// caught by the address sanitizer.
struct ExactData {
    explicit ExactData(std::vector<unsigned char> bytes)
        : size(static_cast<unsigned>(bytes.size())), data(new unsigned char[bytes.size()]) {
        std::copy(bytes.begin(), bytes.end(), data.get());
    }
    // A reader started the way a scan starts: two bytes before its data.
    JpegStream start() const {
        JpegStream s;
        s.data = data.get();
        s.size = size;
        s.position = 0;
        s.restartSync();
        return s;
    }
    unsigned size;
    std::unique_ptr<unsigned char[]> data;
};

TEST(BitReader, PeekSkipAndRefillAcrossWords) {
    ExactData d({0xFF, 0xD0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
    JpegStream s = d.start();
    EXPECT_EQ(s.peekBits(16), 0x1234u);
    EXPECT_EQ(s.peekBits(4), 0x1u);
    s.skipBits(4);
    EXPECT_EQ(s.peekBits(16), 0x2345u);
    EXPECT_EQ(s.bitOffset, 4);
    s.skipBits(12); // hiWord used up: loWord moves up and two bytes come in
    EXPECT_EQ(s.bitOffset, 0);
    EXPECT_EQ(s.hiWord, 0x5678);
    EXPECT_EQ(s.loWord, 0x9ABC);
    EXPECT_EQ(s.position, 8);
    s.skipBits(15);
    s.skipBits(9); // 24 bits: offset 8 in the next word
    EXPECT_EQ(s.bitOffset, 8);
    EXPECT_EQ(s.peekBits(8), 0xBCu);
    EXPECT_EQ(s.peekBits(16), 0xBCFFu); // past the end: one bits
}

TEST(BitReader, StuffedBytesAndMarkers) {
    ExactData d({0xFF, 0xD0, 0xFF, 0x00, 0x01, 0xFF, 0x00, 0x02, 0xFF, 0xD3, 0x55, 0x66, 0x77, 0x88});
    JpegStream s = d.start();
    // restartSync takes every 0xFF as a pair: FF 00 01 FF 00 02.
    EXPECT_EQ(s.hiWord, 0xFF01);
    EXPECT_EQ(s.loWord, 0xFF02);
    EXPECT_EQ(s.position, 8);
    s.skipBits(16); // the marker: 0xFF bytes and the position stays on it
    EXPECT_EQ(s.loWord, 0xFFFF);
    EXPECT_EQ(s.position, 8);
    s.skipBits(16);
    s.skipBits(16);
    EXPECT_EQ(s.peekBits(16), 0xFFFFu);
    EXPECT_EQ(s.position, 8);
    s.dcPredictor[0] = 5;
    s.dcPredictor[2] = -7;
    s.restartSync();
    EXPECT_EQ(s.hiWord, 0x5566);
    EXPECT_EQ(s.loWord, 0x7788);
    EXPECT_EQ(s.window(), 0x5566);
    EXPECT_EQ(s.bitOffset, 0);
    EXPECT_EQ(s.dcPredictor[0], 0);
    EXPECT_EQ(s.dcPredictor[2], 0);
}

TEST(BitReader, NeverReadsAtOrPastTheEnd) {
    struct {
        std::vector<unsigned char> bytes;
        std::uint16_t hiWord, loWord;
    } cases[] = {
        {{0xFF, 0xD0}, 0xFFFF, 0xFFFF},             // no data at all
        {{0xFF, 0xD0, 0x12}, 0x12FF, 0xFFFF},       // one byte
        {{0xFF, 0xD0, 0x12, 0xFF}, 0x12FF, 0xFFFF}, // a cut stuffed pair
        {{0xFF}, 0xFFFF, 0xFFFF},                   // the marker itself cut
    };
    for (const auto& c : cases) {
        ExactData d(c.bytes);
        JpegStream s = d.start();
        EXPECT_EQ(s.hiWord, c.hiWord);
        EXPECT_EQ(s.loWord, c.loWord);
        for (int i = 0; i < 8; ++i) {
            s.skipBits(13);
            s.restartSync();
            s.skipBits(16);
            EXPECT_LE(static_cast<unsigned>(s.position), d.size);
        }
        EXPECT_EQ(s.peekBits(16), 0xFFFFu);
        EXPECT_TRUE(s.exhausted());
    }
    // Reading from the middle of a file stops at a cut stuffed pair too.
    ExactData d({0xFF, 0xD0, 0x12, 0x34, 0x56, 0x78, 0xFF});
    JpegStream s = d.start();
    s.skipBits(16);
    EXPECT_EQ(s.loWord, 0xFFFF);
    EXPECT_EQ(s.position, 6);
}

TEST(BitReader, ReceiveExtend) {
    struct {
        unsigned char first;
        int bits;
        int value;
    } cases[] = {
        {0x00, 1, -1},   {0x80, 1, 1},   {0x40, 3, -5},   {0xA0, 3, 5},
        {0x00, 8, -255}, {0xFF, 8, 255}, {0x7F, 8, -128}, {0x80, 8, 128},
    };
    for (const auto& c : cases) {
        ExactData d({0xFF, 0xD0, c.first, 0x00, 0x00, 0x00});
        JpegStream s = d.start();
        EXPECT_EQ(s.receiveExtend(c.bits), c.value) << int(c.first) << "/" << c.bits;
        EXPECT_EQ(s.bitOffset, c.bits);
    }
    // 16 bits wrap into the 16-bit result: 0 gives -65535, that is 1.
    ExactData d({0xFF, 0xD0, 0x00, 0x00, 0x00, 0x00});
    JpegStream s = d.start();
    EXPECT_EQ(s.receiveExtend(16), 1);
}

TEST(BitReader, ExhaustedOnlyWhenNothingButOneBitsRemain) {
    ExactData d({0xFF, 0xD0, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xD9});
    JpegStream s = d.start();
    EXPECT_FALSE(s.exhausted()); // stuffed bytes are data, even all ones
    s.skipBits(16);
    EXPECT_TRUE(s.exhausted()); // the next 0xFF bytes come from the marker

    ExactData e({0xFF, 0xD0, 0xFE, 0xFF, 0xD9});
    JpegStream t = e.start();
    t.skipBits(7);
    EXPECT_FALSE(t.exhausted()); // the zero bit of 0xFE is still ahead
    t.skipBits(1);
    EXPECT_TRUE(t.exhausted());
}

} // namespace
