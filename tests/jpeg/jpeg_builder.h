// A small baseline JPEG writer for the tests: headers segment by segment and
// entropy-coded blocks given as coefficient lists, with fixed-length Huffman
// codes so that the expected bits are easy to follow.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace jpegtest {

using Bytes = std::vector<unsigned char>;

// High byte first, the order JPEG uses for its 16-bit fields; bits above the low 16 are dropped.
inline void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}

inline void append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

// SOI and a 16-byte JFIF APP0 segment: 20 bytes.
inline Bytes jfifStart(unsigned major = 1) {
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F', 'I', 'F', 0x00, static_cast<unsigned char>(major),
            0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
}

inline void addSegment(Bytes& b, unsigned marker, const Bytes& payload) {
    b.push_back(0xFF);
    b.push_back(static_cast<unsigned char>(marker));
    // The length field counts its own two bytes but not the marker: a 65-byte payload gives 67.
    // Payloads must therefore stay within 65533 bytes.
    put16(b, static_cast<unsigned>(payload.size() + 2));
    append(b, payload);
}

inline Bytes dqtPayload(unsigned info, unsigned value) {
    Bytes p{static_cast<unsigned char>(info)};
    // All 64 entries are equal, so zigzag order does not matter. They are single bytes, so value
    // must fit in 8 bits and the high nibble of info must be 0.
    p.insert(p.end(), 64, static_cast<unsigned char>(value));
    return p;
}

// sampling holds the horizontal factor in the high nibble and the vertical one in the low nibble:
// 2 x 1 is 0x21.
struct FrameComponent {
    unsigned id, sampling, table;
};

inline Bytes sof0Payload(unsigned width, unsigned height, const std::vector<FrameComponent>& comps,
                         unsigned precision = 8) {
    Bytes p{static_cast<unsigned char>(precision)};
    // The frame header stores height before width.
    put16(p, height);
    put16(p, width);
    p.push_back(static_cast<unsigned char>(comps.size()));
    for (const FrameComponent& c : comps) {
        p.push_back(static_cast<unsigned char>(c.id));
        p.push_back(static_cast<unsigned char>(c.sampling));
        p.push_back(static_cast<unsigned char>(c.table));
    }
    return p;
}

// tables holds the DC table number in the high nibble and the AC table number in the low one.
struct ScanComponent {
    unsigned id, tables;
};

inline Bytes sosPayload(const std::vector<ScanComponent>& comps) {
    Bytes p{static_cast<unsigned char>(comps.size())};
    for (const ScanComponent& c : comps) {
        p.push_back(static_cast<unsigned char>(c.id));
        p.push_back(static_cast<unsigned char>(c.tables));
    }
    // Baseline scans cover coefficients 0 to 63 in one pass, with no successive approximation.
    p.push_back(0);
    p.push_back(63);
    p.push_back(0);
    return p;
}

// DC categories 0 to 11 get the 4-bit codes 0 to 11.
inline Bytes dcTablePayload(unsigned info) {
    Bytes p{static_cast<unsigned char>(info)};
    for (int length = 1; length <= 16; ++length) {
        p.push_back(length == 4 ? 12 : 0);
    }
    for (unsigned s = 0; s < 12; ++s) {
        p.push_back(static_cast<unsigned char>(s));
    }
    return p;
}

// The 162 AC symbols of baseline coding, each with an 8-bit code: its index
// in this list.
inline std::vector<unsigned> acSymbols() {
    // End of block and the run of 16 zeros come first, as codes 0 and 1. A run/size pair then has
    // index 2 + run * 10 + size - 1, so 0x21 is code 22.
    std::vector<unsigned> symbols{0x00, 0xF0};
    for (unsigned run = 0; run < 16; ++run) {
        for (unsigned size = 1; size <= 10; ++size) {
            symbols.push_back(run << 4 | size);
        }
    }
    return symbols;
}

inline Bytes acTablePayload(unsigned info) {
    std::vector<unsigned> symbols = acSymbols();
    Bytes p{static_cast<unsigned char>(info)};
    for (int length = 1; length <= 16; ++length) {
        // All 162 codes share length 8, so canonical numbering makes them 0 to 161 in list order,
        // which is what encodeBlock writes.
        p.push_back(length == 8 ? static_cast<unsigned char>(symbols.size()) : 0);
    }
    for (unsigned s : symbols) {
        p.push_back(static_cast<unsigned char>(s));
    }
    return p;
}

// Packs bits into bytes, highest bit first, and keeps entropy data distinguishable from markers.
// Bits of an unfinished byte are not in bytes until flush() or marker() is called.
class BitWriter {
  public:
    // Writes the low count bits of the argument; higher bits are ignored and a count of 0 writes
    // nothing.
    void put(unsigned bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            accumulator = accumulator << 1 | ((bits >> i) & 1);
            if (++filled == 8) {
                emit();
            }
        }
    }
    // Pads the last byte with one bits, as encoders do before a marker.
    void flush() {
        // Ends because emit() sets filled back to 0 after the eighth bit. On a byte boundary
        // nothing is added.
        while (filled != 0) {
            put(1, 1);
        }
    }
    void marker(unsigned code) {
        flush();
        // Goes straight into bytes, not through emit(), because a zero after this 0xFF would turn
        // the marker into data.
        bytes.push_back(0xFF);
        bytes.push_back(static_cast<unsigned char>(code));
    }
    Bytes bytes;

  private:
    void emit() {
        bytes.push_back(static_cast<unsigned char>(accumulator));
        // A data byte of 0xFF needs a zero after it, or a decoder would take it for the start of a
        // marker. This also covers a byte completed by padding.
        if (accumulator == 0xFF) {
            bytes.push_back(0);
        }
        accumulator = 0;
        filled = 0;
    }
    unsigned accumulator = 0;
    int filled = 0;
};

// Number of bits in the magnitude, which is the JPEG size category: 0 gives 0, 1 gives 1, -5 gives
// 3.
inline int category(int v) {
    int magnitude = v < 0 ? -v : v, bits = 0;
    while (magnitude) {
        ++bits;
        magnitude >>= 1;
    }
    return bits;
}

// Negative values are stored as v + 2^bits - 1, so their top bit is 0: with 3 bits, 5 is 101 and
// -5 becomes 2, or 010. Category 0 has no value bits.
inline void putValue(BitWriter& w, int v, int bits) {
    if (bits) {
        w.put(static_cast<unsigned>(v < 0 ? v + (1 << bits) - 1 : v), bits);
    }
}

// One block: its DC value and its AC coefficients as (zigzag index, value).
struct TestBlock {
    int dc = 0;
    // Indices must rise within 1 to 63, since runs come from their differences. Values must be
    // nonzero with a magnitude up to 1023, because the AC list has sizes 1 to 10 only.
    std::vector<std::pair<int, int>> ac;
};

// The predictor is read and then replaced by this block's DC, so blocks of one component must be
// encoded in decoding order with the same variable.
inline void encodeBlock(BitWriter& w, int& predictor, const TestBlock& block) {
    int diff = block.dc - predictor;
    predictor = block.dc;
    // The category is its own 4-bit code in the DC table. Differences must stay within 2047 either
    // way to fit category 11.
    w.put(static_cast<unsigned>(category(diff)), 4);
    putValue(w, diff, category(diff));
    const std::vector<unsigned> symbols = acSymbols();
    auto code = [&](unsigned symbol) {
        for (unsigned i = 0; i < symbols.size(); ++i) {
            if (symbols[i] == symbol) {
                return i;
            }
        }
        return 0u;
    };
    int last = 0;
    for (const auto& [k, value] : block.ac) {
        // Zeros skipped since the last coded coefficient; last starts at 0, the DC position. Index
        // 20 as the first entry gives 19: one 0xF0 for 16 zeros, then a run of 3.
        int run = k - last - 1;
        for (; run >= 16; run -= 16) {
            w.put(code(0xF0), 8);
        }
        int bits = category(value);
        w.put(code(static_cast<unsigned>(run << 4 | bits)), 8);
        putValue(w, value, bits);
        last = k;
    }
    // A block whose coefficient 63 was written is already complete, and a decoder would read an
    // extra end-of-block code as part of the next block.
    if (last != 63) {
        w.put(code(0x00), 8);
    }
}

// A whole file: tables 0 (quantiser yQuant for Y) and 1 (chromaQuant for
// chroma), Y sampled h x v, blocks given in decoding order.
struct TestImage {
    unsigned width = 8, height = 8;
    unsigned h = 1, v = 1;
    unsigned yQuant = 8, chromaQuant = 8;
    unsigned restartInterval = 0;
    // Changes the component order in the frame header only; the scan header and the entropy data
    // stay in the order 1, 2, 3.
    std::vector<unsigned> frameOrder{1, 2, 3};
    std::vector<TestBlock> blocks; // per MCU: h * v Y blocks, Cb, Cr
    bool resetAtRestart = true;    // false writes predictors that run on

    // Rounds up to whole MCUs: width 17 with h = 2 gives (17 + 15) / 16 = 2 columns.
    unsigned mcuColumns() const { return (width + 8 * h - 1) / (8 * h); }
    unsigned mcuRows() const { return (height + 8 * v - 1) / (8 * v); }
    unsigned mcuCount() const { return mcuColumns() * mcuRows(); }
    // The 2 stands for one Cb and one Cr block, matching their fixed 0x11 sampling.
    unsigned blocksPerMcu() const { return h * v + 2; }

    struct Segment {
        unsigned marker;
        Bytes payload;
    };

    std::vector<Segment> segments() const {
        std::vector<FrameComponent> comps;
        for (unsigned id : frameOrder) {
            comps.push_back({id, id == 1 ? (h << 4 | v) : 0x11u, id == 1 ? 0u : 1u});
        }
        std::vector<Segment> list{{0xDB, dqtPayload(0, yQuant)},
                                  {0xDB, dqtPayload(1, chromaQuant)},
                                  {0xC0, sof0Payload(width, height, comps)},
                                  {0xC4, dcTablePayload(0x00)},
                                  {0xC4, acTablePayload(0x10)}};
        if (restartInterval) {
            Bytes dri;
            put16(dri, restartInterval);
            list.push_back({0xDD, dri});
        }
        // All three components use DC table 0 and AC table 0, the only Huffman tables defined
        // above.
        list.push_back({0xDA, sosPayload({{1, 0x00}, {2, 0x00}, {3, 0x00}})});
        return list;
    }

    Bytes headers() const {
        Bytes b = jfifStart();
        for (const Segment& s : segments()) {
            addSegment(b, s.marker, s.payload);
        }
        return b;
    }

    Bytes entropyData() const {
        BitWriter w;
        // One DC predictor for each component, since differences never cross components.
        int predictors[3] = {};
        unsigned perMcu = blocksPerMcu();
        for (unsigned mcu = 0; mcu < mcuCount(); ++mcu) {
            for (unsigned i = 0; i < perMcu; ++i) {
                // With h = v = 2, blocks 0 to 3 are Y, 4 is Cb and 5 is Cr.
                unsigned component = i < h * v ? 0 : i - h * v + 1;
                unsigned index = mcu * perMcu + i;
                // Blocks beyond the end of the list are encoded as all zero, so a test may give
                // only the first ones.
                TestBlock block = index < blocks.size() ? blocks[index] : TestBlock{};
                encodeBlock(w, predictors[component], block);
            }
            // No restart marker follows the last MCU, where the end marker comes instead. Six MCUs
            // with interval 2 get markers after the second and fourth only.
            if (restartInterval && (mcu + 1) % restartInterval == 0 && mcu + 1 < mcuCount()) {
                // Restart markers count from 0xD0 to 0xD7 and wrap around.
                w.marker(0xD0 + (mcu / restartInterval) % 8);
                if (resetAtRestart) {
                    // Decoders clear their predictors at a restart, so the next difference has to
                    // be the full DC value.
                    predictors[0] = predictors[1] = predictors[2] = 0;
                }
            }
        }
        // The end-of-image marker also pads and writes out the last partial byte.
        w.marker(0xD9);
        return w.bytes;
    }

    Bytes file() const {
        Bytes b = headers();
        append(b, entropyData());
        return b;
    }
};

} // namespace jpegtest
