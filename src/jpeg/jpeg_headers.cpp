// The segment scan: everything up to the start of the entropy-coded data.
#include "jpeg/decode_jpeg.h"
#include "jpeg/jpeg_decoder.h"

namespace {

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
    if (static_cast<std::uint32_t>(stream.position) >= stream.size)
        return false;
    value = stream.data[stream.position++];
    return true;
}

bool JpegDecoder::readWord(unsigned& value) {
    unsigned high, low;
    if (!readByte(high) || !readByte(low))
        return false;
    value = high << 8 | low;
    return true;
}

bool JpegDecoder::readFrameHeader() {
    unsigned length, precision, height, width, count;
    if (!readWord(length) || !readByte(precision) || precision != 8)
        return false;
    if (!readWord(height) || !readWord(width) || !readByte(count) || count != 3)
        return false;
    bool seen[3] = {};
    for (int i = 0; i < 3; ++i) {
        unsigned id, sampling, table;
        if (!readByte(id) || !readByte(sampling) || !readByte(table))
            return false;
        if (id < 1 || id > 3 || seen[id - 1] || table > 3)
            return false;
        seen[id - 1] = true;
        frame.horizontal[id - 1] = static_cast<std::uint8_t>(sampling >> 4);
        frame.vertical[id - 1] = static_cast<std::uint8_t>(sampling & 15);
        frame.quantTable[id - 1] = static_cast<std::uint8_t>(table);
    }
    frame.width = static_cast<std::uint16_t>(width);
    frame.height = static_cast<std::uint16_t>(height);
    return true;
}

bool JpegDecoder::readScanHeader() {
    unsigned length, count;
    if (!readWord(length) || !readByte(count) || count != 3)
        return false;
    bool seen[3] = {};
    for (int i = 0; i < 3; ++i) {
        unsigned id, tables;
        if (!readByte(id) || !readByte(tables))
            return false;
        if (id < 1 || id > 3 || seen[id - 1])
            return false;
        seen[id - 1] = true;
        frame.dcTable[id - 1] = static_cast<std::uint8_t>(tables >> 4);
        frame.acTable[id - 1] = static_cast<std::uint8_t>(tables & 15);
    }
    unsigned ignored;
    return readByte(ignored) && readByte(ignored) && readByte(ignored);
}

bool JpegDecoder::readHuffmanTables() {
    unsigned length;
    if (!readWord(length))
        return false;
    const std::int32_t start = stream.position;
    while (stream.position - start < static_cast<std::int32_t>(length) - 2) {
        unsigned info;
        if (!readByte(info))
            return false;
        unsigned id = info & 15;
        if (id > 3)
            return false;
        std::uint8_t counts[16];
        unsigned total = 0;
        for (int i = 0; i < 16; ++i) {
            unsigned count;
            if (!readByte(count))
                return false;
            counts[i] = static_cast<std::uint8_t>(count);
            total += count;
        }
        if (stream.size - static_cast<std::uint32_t>(stream.position) < total)
            return false;
        bool ac = info & 0x10;
        (ac ? acTables : dcTables)[id].build(counts, stream.data + stream.position);
        (ac ? acDefined : dcDefined)[id] = true;
        stream.position += static_cast<std::int32_t>(total);
    }
    return true;
}

bool JpegDecoder::readQuantTables() {
    unsigned length;
    if (!readWord(length))
        return false;
    const std::int32_t start = stream.position;
    while (stream.position - start < static_cast<std::int32_t>(length) - 2) {
        unsigned info;
        // Only 8-bit entries (precision 0) and the four identifiers 0 to 3.
        if (!readByte(info) || info > 3)
            return false;
        if (stream.size - static_cast<std::uint32_t>(stream.position) < 64)
            return false;
        quant[info].build(stream.data + stream.position);
        quantDefined[info] = true;
        stream.position += 64;
    }
    return true;
}

bool JpegDecoder::readRestartInterval() {
    unsigned length, interval;
    if (!readWord(length) || !readWord(interval))
        return false;
    stream.restartInterval = static_cast<std::uint16_t>(interval);
    stream.restartEnabled = interval != 0;
    return true;
}

bool JpegDecoder::readHeaders() {
    bool frameRead = false;
    for (;;) {
        unsigned b = stream.data[stream.position++];
        if (b == 0xFF) {
            unsigned code;
            if (!readByte(code))
                return false;
            bool ok = true;
            switch (code) {
            case markerSof0:
                ok = readFrameHeader();
                frameRead = true;
                break;
            case markerDht:
                ok = readHuffmanTables();
                break;
            case markerDqt:
                ok = readQuantTables();
                break;
            case markerDri:
                ok = readRestartInterval();
                break;
            case markerSos:
                // Entropy-coded data starts right behind the scan header.
                return readScanHeader() && frameRead;
            case markerFill:
                break;
            default: {
                // APPn, COM and every other frame type: skipped whole.
                const std::uint32_t lengthAt = static_cast<std::uint32_t>(stream.position);
                unsigned length;
                if (!readWord(length))
                    return false;
                std::uint32_t end = lengthAt + length;
                stream.position = static_cast<std::int32_t>(end < stream.size ? end : stream.size);
                break;
            }
            }
            if (!ok)
                return false;
        }
        if (static_cast<std::uint32_t>(stream.position) >= stream.size)
            return false;
    }
}

bool JpegDecoder::checkFrame(unsigned maxPixels) {
    const unsigned h = frame.horizontal[CompY], v = frame.vertical[CompY];
    for (int c = CompCb; c <= CompCr; ++c) {
        // A chroma factor of 0 is taken like 1.
        if (frame.horizontal[c] > 1 || frame.vertical[c] > 1)
            return false;
    }
    if (h < 1 || h > 2 || v < 1 || v > 2)
        return false;
    for (int c = CompY; c <= CompCr; ++c) {
        if (!quantDefined[frame.quantTable[c]])
            return false;
        if (frame.dcTable[c] > 3 || !dcDefined[frame.dcTable[c]])
            return false;
        if (frame.acTable[c] > 3 || !acDefined[frame.acTable[c]])
            return false;
    }
    if (frame.width == 0 || frame.height == 0)
        return false;
    if (frame.width > jpegMaxSide || frame.height > jpegMaxSide)
        return false;
    const unsigned mcuWidth = 8 * h, mcuHeight = 8 * v;
    const unsigned roundedWidth = (frame.width + mcuWidth - 1) / mcuWidth * mcuWidth;
    const unsigned roundedHeight = (frame.height + mcuHeight - 1) / mcuHeight * mcuHeight;
    if (roundedWidth * roundedHeight > maxPixels)
        return false;
    frame.mcuWidthFactor = static_cast<std::uint16_t>(h);
    frame.mcuHeightFactor = static_cast<std::uint16_t>(v);
    frame.roundedWidth = static_cast<std::uint16_t>(roundedWidth);
    frame.roundedHeight = static_cast<std::uint16_t>(roundedHeight);
    frame.rowBytes = static_cast<int>(roundedWidth * 4);
    return true;
}
