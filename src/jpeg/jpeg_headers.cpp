// The segment scan: everything up to the start of the entropy-coded data.
#include "jpeg/decode_jpeg.h"
#include "jpeg/jpeg_decoder.h"

namespace {

// Walks the marker segments from the position decode sets and fills the stream's restart settings,
// the frame record and the quantiser and Huffman tables, stopping behind the scan header.
// readHeaders picks a reader for each marker; the readers share stream.position, and the first
// status other than JpegOk ends the walk. Table identifiers are only stored on the way, since a
// table may follow the header that names it. checkFrame therefore runs after the walk, tests that
// the named tables exist, and derives the MCU geometry that decodeScan works with.
constexpr unsigned markerSof0 = 0xC0;
constexpr unsigned markerDht = 0xC4;
constexpr unsigned markerSos = 0xDA;
constexpr unsigned markerDqt = 0xDB;
constexpr unsigned markerDri = 0xDD;
constexpr unsigned markerFill = 0xFF;

} // namespace

// Header fields are read only inside the data: a segment cut off by the end
// of the file refuses it.
bool JpegDecoder::readByte(unsigned& value) {
    if (static_cast<std::uint32_t>(stream.position) >= stream.size) {
        return false;
    }
    value = stream.data[stream.position++];
    return true;
}

// High byte first: 0x01 0x2C gives 300. On failure value is left unset, though the first byte may
// already be consumed.
bool JpegDecoder::readWord(unsigned& value) {
    unsigned high, low;
    if (!readByte(high) || !readByte(low)) {
        return false;
    }
    value = high << 8 | low;
    return true;
}

JpegStatus JpegDecoder::readFrameHeader() {
    unsigned length, precision, height, width, count;
    if (!readWord(length) || !readByte(precision)) {
        return JpegTruncated;
    }
    if (precision != 8) {
        return JpegPrecision;
    }
    if (!readWord(height) || !readWord(width) || !readByte(count)) {
        return JpegTruncated;
    }
    if (count != 3) {
        return JpegFrameComponents;
    }
    // Entries are stored by identifier, not by their order in the file. Three entries with
    // identifiers 1 to 3 and no repeat fill all three slots, so none keeps values from an earlier
    // frame header.
    bool seen[3] = {};
    for (int i = 0; i < 3; ++i) {
        unsigned id, sampling, table;
        if (!readByte(id) || !readByte(sampling) || !readByte(table)) {
            return JpegTruncated;
        }
        if (id < 1 || id > 3) {
            return JpegFrameComponentId;
        }
        if (seen[id - 1]) {
            return JpegFrameComponentTwice;
        }
        if (table > 3) {
            return JpegFrameQuantId;
        }
        seen[id - 1] = true;
        // High four bits across, low four down: 0x21 means 2 wide and 1 high. The range is tested
        // later, in checkFrame.
        frame.horizontal[id - 1] = static_cast<std::uint8_t>(sampling >> 4);
        frame.vertical[id - 1] = static_cast<std::uint8_t>(sampling & 15);
        frame.quantTable[id - 1] = static_cast<std::uint8_t>(table);
    }
    frame.width = static_cast<std::uint16_t>(width);
    frame.height = static_cast<std::uint16_t>(height);
    return JpegOk;
}

JpegStatus JpegDecoder::readScanHeader() {
    unsigned length, count;
    if (!readWord(length) || !readByte(count)) {
        return JpegTruncated;
    }
    if (count != 3) {
        return JpegScanComponents;
    }
    bool seen[3] = {};
    for (int i = 0; i < 3; ++i) {
        unsigned id, tables;
        if (!readByte(id) || !readByte(tables)) {
            return JpegTruncated;
        }
        if (id < 1 || id > 3) {
            return JpegScanComponentId;
        }
        if (seen[id - 1]) {
            return JpegScanComponentTwice;
        }
        seen[id - 1] = true;
        // Both halves can be as large as 15 here; checkFrame refuses those above 3 before they
        // index a table.
        frame.dcTable[id - 1] = static_cast<std::uint8_t>(tables >> 4);
        frame.acTable[id - 1] = static_cast<std::uint8_t>(tables & 15);
    }
    // The spectral selection and approximation bytes are not used, but must be consumed:
    // decodeScan takes the position behind them as the first entropy-coded byte.
    unsigned ignored;
    if (!readByte(ignored) || !readByte(ignored) || !readByte(ignored)) {
        return JpegTruncated;
    }
    return JpegOk;
}

JpegStatus JpegDecoder::readHuffmanTables() {
    unsigned length;
    if (!readWord(length)) {
        return JpegTruncated;
    }
    // The length counts its own two bytes, already read here, hence the - 2 below. The comparison
    // is signed, so a length of 0 or 1 gives a negative limit and reads no table.
    const std::int32_t start = stream.position;
    while (stream.position - start < static_cast<std::int32_t>(length) - 2) {
        unsigned info;
        if (!readByte(info)) {
            return JpegTruncated;
        }
        unsigned id = info & 15;
        if (id > 3) {
            return JpegHuffmanId;
        }
        std::uint8_t counts[16];
        unsigned total = 0;
        for (int i = 0; i < 16; ++i) {
            unsigned count;
            if (!readByte(count)) {
                return JpegTruncated;
            }
            counts[i] = static_cast<std::uint8_t>(count);
            total += count;
        }
        // build is given no length, so the symbols announced by the counts must be present first.
        // The position never passes size, so the subtraction cannot wrap.
        if (stream.size - static_cast<std::uint32_t>(stream.position) < total) {
            return JpegTruncated;
        }
        // Bit 4 selects the class: 0x11 is AC table 1, 0x01 is DC table 1.
        bool ac = info & 0x10;
        (ac ? acTables : dcTables)[id].build(counts, stream.data + stream.position);
        (ac ? acDefined : dcDefined)[id] = true;
        stream.position += static_cast<std::int32_t>(total);
    }
    return JpegOk;
}

JpegStatus JpegDecoder::readQuantTables() {
    unsigned length;
    if (!readWord(length)) {
        return JpegTruncated;
    }
    const std::int32_t start = stream.position;
    // One segment may carry several tables of 65 bytes each: a length of 67 holds one, 132 holds
    // two.
    while (stream.position - start < static_cast<std::int32_t>(length) - 2) {
        unsigned info;
        if (!readByte(info)) {
            return JpegTruncated;
        }
        // Only 8-bit entries (precision 0) and the four identifiers 0 to 3.
        if (info >> 4 != 0) {
            return JpegQuantPrecision;
        }
        if (info > 3) {
            return JpegQuantId;
        }
        if (stream.size - static_cast<std::uint32_t>(stream.position) < 64) {
            return JpegTruncated;
        }
        quant[info].build(stream.data + stream.position);
        quantDefined[info] = true;
        stream.position += 64;
    }
    return JpegOk;
}

JpegStatus JpegDecoder::readRestartInterval() {
    unsigned length, interval;
    if (!readWord(length) || !readWord(interval)) {
        return JpegTruncated;
    }
    stream.restartInterval = static_cast<std::uint16_t>(interval);
    // decodeScan tests this flag before taking the MCU count modulo the interval, so an interval
    // of 0 never becomes a divisor.
    stream.restartEnabled = interval != 0;
    return JpegOk;
}

JpegStatus JpegDecoder::readHeaders() {
    bool frameRead = false;
    for (;;) {
        // Needs no check of its own: decode starts the walk only with data beyond position 20, and
        // the test at the loop's end covers each later round.
        unsigned b = stream.data[stream.position++];
        if (b == 0xFF) {
            unsigned code;
            if (!readByte(code)) {
                return JpegTruncated;
            }
            JpegStatus status = JpegOk;
            switch (code) {
            case markerSof0:
                // A later frame header replaces an earlier one.
                status = readFrameHeader();
                frameRead = true;
                break;
            case markerDht:
                status = readHuffmanTables();
                break;
            case markerDqt:
                status = readQuantTables();
                break;
            case markerDri:
                status = readRestartInterval();
                break;
            case markerSos:
                // Entropy-coded data starts right behind the scan header.
                status = readScanHeader();
                if (status == JpegOk && !frameRead) {
                    status = JpegNoFrame;
                }
                return status;
            case markerFill:
                break;
            default: {
                // APPn, COM and every other frame type: skipped whole.
                const std::uint32_t lengthAt = static_cast<std::uint32_t>(stream.position);
                unsigned length;
                if (!readWord(length)) {
                    return JpegTruncated;
                }
                // Counted from the length field itself: a length of 16 read at 100 leads to 116.
                // Even a length of 0 lands behind the marker, so the walk always moves forward. An
                // end past the data is cut to size, which the test below reports as truncated.
                std::uint32_t end = lengthAt + length;
                stream.position = static_cast<std::int32_t>(end < stream.size ? end : stream.size);
                break;
            }
            }
            if (status != JpegOk) {
                return status;
            }
        }
        if (static_cast<std::uint32_t>(stream.position) >= stream.size) {
            return JpegTruncated;
        }
    }
}

JpegStatus JpegDecoder::checkFrame(unsigned maxPixels) {
    const unsigned h = frame.horizontal[CompY], v = frame.vertical[CompY];
    // decodeMcu decodes exactly one Cb and one Cr block per MCU.
    for (int c = CompCb; c <= CompCr; ++c) {
        // A chroma factor of 0 is taken like 1.
        if (frame.horizontal[c] > 1 || frame.vertical[c] > 1) {
            return JpegChromaSampling;
        }
    }
    // At most 2 x 2 luminance blocks, the four that decodeMcu has room for.
    if (h < 1 || h > 2 || v < 1 || v > 2) {
        return JpegLumaSampling;
    }
    for (int c = CompY; c <= CompCr; ++c) {
        // readFrameHeader already refused quantiser identifiers above 3, so this index needs no
        // range test, unlike the two below.
        if (!quantDefined[frame.quantTable[c]]) {
            return JpegUndefinedQuant;
        }
        // An identifier above 3 names no table.
        if (frame.dcTable[c] > 3 || !dcDefined[frame.dcTable[c]]) {
            return JpegUndefinedDc;
        }
        if (frame.acTable[c] > 3 || !acDefined[frame.acTable[c]]) {
            return JpegUndefinedAc;
        }
    }
    if (frame.width == 0 || frame.height == 0) {
        return JpegEmptyFrame;
    }
    if (frame.width > jpegMaxSide || frame.height > jpegMaxSide) {
        return JpegSideTooLong;
    }
    const unsigned mcuWidth = 8 * h, mcuHeight = 8 * v;
    // Rounds up to whole MCUs: width 100 with h = 2 gives (100 + 15) / 16 * 16 = 112.
    const unsigned roundedWidth = (frame.width + mcuWidth - 1) / mcuWidth * mcuWidth;
    const unsigned roundedHeight = (frame.height + mcuHeight - 1) / mcuHeight * mcuHeight;
    // The limit applies to the padded size: 100 x 100 in 16 x 16 MCUs counts as 12544 pixels, not
    // 10000.
    if (roundedWidth * roundedHeight > maxPixels) {
        return JpegTooManyPixels;
    }
    frame.mcuWidthFactor = static_cast<std::uint16_t>(h);
    frame.mcuHeightFactor = static_cast<std::uint16_t>(v);
    frame.roundedWidth = static_cast<std::uint16_t>(roundedWidth);
    frame.roundedHeight = static_cast<std::uint16_t>(roundedHeight);
    frame.rowBytes = static_cast<int>(roundedWidth * 4);
    return JpegOk;
}
