// The scan: MCUs in raster order, each decoded, transformed and converted
// into the picture, or, at its edges, into a strip whose visible part is
// then copied to the picture.
#include "jpeg/jpeg_decoder.h"
#include "jpeg/jpeg_tables.h"

#include <cstring>
#include <emmintrin.h>
#include <memory>

bool JpegDecoder::decodeBlock(const HuffmanTable& dc, const HuffmanTable& ac,
                              std::int16_t& predictor, std::int16_t coefficients[64]) {
    // Written out: GCC turns a loop of these into a string instruction that
    // costs more than the whole block's stores.
    __m128i* rows = reinterpret_cast<__m128i*>(coefficients);
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(rows, zero);
    _mm_storeu_si128(rows + 1, zero);
    _mm_storeu_si128(rows + 2, zero);
    _mm_storeu_si128(rows + 3, zero);
    _mm_storeu_si128(rows + 4, zero);
    _mm_storeu_si128(rows + 5, zero);
    _mm_storeu_si128(rows + 6, zero);
    _mm_storeu_si128(rows + 7, zero);
    // A local reader can stay in registers: stores to the coefficients could
    // otherwise alias its 16-bit words. The predictor may be one of the
    // stream's own, so it is written back after the stream.
    JpegStream s = stream;
    std::int16_t dcValue = predictor;

    const unsigned first = s.peekBits(HuffmanTable::lookaheadBits);
    if (const HuffmanTable::Coefficient entry = dc.fastAc[first];
        entry.length != 0 && entry.run == 0) {
        // A category below 16 and its bits, found in one step as for AC.
        s.skipBits(entry.length);
        dcValue = static_cast<std::int16_t>(dcValue + entry.value);
        coefficients[0] = dcValue;
    } else if (int t = decodeHuffman(s, dc); t != huffmanNone) {
        // Categories above 16 cannot be received; they add nothing.
        if (t != 0 && t <= 16) {
            dcValue = static_cast<std::int16_t>(dcValue + s.receiveExtend(t));
        }
        coefficients[0] = dcValue;
    }

    int k = 1;
    while (k < 64) {
        // Most codes and their extra bits fit the lookahead together.
        const unsigned next = s.peekBits(HuffmanTable::lookaheadBits);
        if (const HuffmanTable::Coefficient entry = ac.fastAc[next]; entry.length != 0) {
            s.skipBits(entry.length);
            if (entry.run == HuffmanTable::endOfBlockRun) {
                break;
            }
            k += entry.run;
            // A run past the last coefficient (corrupt data) ends the block.
            if (k < 64) {
                coefficients[zigzagToNatural[k]] = entry.value;
            }
            ++k;
            continue;
        }
        int rs = decodeHuffman(s, ac);
        if (rs == huffmanNone) {
            ++k;
            continue;
        }
        int size = rs & 15;
        if (size != 0) {
            k += rs >> 4;
            std::int16_t value = s.receiveExtend(size);
            if (k < 64) {
                coefficients[zigzagToNatural[k]] = value;
            }
            ++k;
        } else if (rs == 0x00) {
            break;
        } else if (rs == 0xF0) {
            k += 16;
        } else if (s.exhausted()) {
            // A symbol that moves nowhere, read from the endless one bits
            // past the data, would repeat for ever.
            break;
        }
    }
    // Only the reader's fields changed; copying them one by one spares a
    // copy of the whole record through memory.
    stream.position = s.position;
    stream.hiWord = s.hiWord;
    stream.loWord = s.loWord;
    stream.bitOffset = s.bitOffset;
    predictor = dcValue;
    // Every step that stores a coefficient moves k past 1.
    return k != 1;
}

void JpegDecoder::decodeComponentBlock(int component, std::uint8_t samples[64]) {
    const QuantTable& q = quant[frame.quantTable[component]];
    if (decodeBlock(dcTables[frame.dcTable[component]], acTables[frame.acTable[component]],
                    stream.dcPredictor[component], block)) {
        idctBlock(block, q, samples);
    } else {
        idctDcBlock(block[0], q, samples); // spares reading back the block just written
    }
}

void JpegDecoder::decodeMcu(std::uint32_t* dest, int rowBytes) {
    const int lumaBlocks = frame.mcuWidthFactor * frame.mcuHeightFactor;
    std::uint8_t y[4][64], cb[64], cr[64];
    for (int k = 0; k < lumaBlocks; ++k) {
        decodeComponentBlock(CompY, y[k]);
    }
    decodeComponentBlock(CompCb, cb);
    if (pixels == JpegPixels::BlueMaskTopDown) {
        // Blue needs no red chroma: its block is only read past.
        decodeBlock(dcTables[frame.dcTable[CompCr]], acTables[frame.acTable[CompCr]],
                    stream.dcPredictor[CompCr], block);
        convertMcuBlueMask(frame.mcuWidthFactor, frame.mcuHeightFactor, y, cb, dest, rowBytes);
        return;
    }
    decodeComponentBlock(CompCr, cr);
    convertMcu(frame.mcuWidthFactor, frame.mcuHeightFactor, y, cb, cr, dest, rowBytes);
}

void JpegDecoder::decodeScan(Image& out) {
    const int mcuWidth = 8 * frame.mcuWidthFactor;
    const int mcuHeight = 8 * frame.mcuHeightFactor;
    const int mcuColumns = frame.roundedWidth / mcuWidth;
    const int mcuRows = frame.roundedHeight / mcuHeight;
    const int stride = frame.roundedWidth;

    std::unique_ptr<std::uint32_t[]> strip(new std::uint32_t[stride * mcuHeight]);
    frame.pixels = strip.get();
    out.create(frame.width, frame.height);

    // The entropy-coded data starts where the scan header ended; restartSync
    // steps over two bytes, as it does over a restart marker.
    stream.position -= 2;
    stream.restartSync();

    // MCUs that lie wholly inside the picture are converted straight into it,
    // from their top row up or down; the others go through the strip, which
    // drops their padding.
    const bool topDown = pixels == JpegPixels::BlueMaskTopDown;
    const int rowLength = static_cast<int>(frame.width * sizeof(std::uint32_t));
    const int pictureRowBytes = topDown ? rowLength : -rowLength;
    // Where picture row r lies in the output.
    const auto outputRow = [&](int r) {
        return out.pixels +
               static_cast<std::size_t>(topDown ? r : frame.height - 1 - r) * frame.width;
    };
    const int wholeColumns = frame.width / mcuWidth;
    unsigned decoded = 0;
    for (int mcuRow = 0; mcuRow < mcuRows; ++mcuRow) {
        const bool wholeRow = (mcuRow + 1) * mcuHeight <= frame.height;
        std::uint32_t* pictureTop = wholeRow ? outputRow(mcuRow * mcuHeight) : nullptr;
        for (int column = 0; column < mcuColumns; ++column) {
            if (wholeRow && column < wholeColumns) {
                decodeMcu(pictureTop + column * mcuWidth, pictureRowBytes);
            } else {
                decodeMcu(frame.pixels + column * mcuWidth, frame.rowBytes);
            }
            ++decoded;
            if (stream.restartEnabled && decoded % stream.restartInterval == 0) {
                stream.restartSync();
            }
        }
        // Padding rows and columns of the last MCUs are dropped.
        const int firstColumn = wholeRow ? wholeColumns * mcuWidth : 0;
        if (firstColumn == frame.width) {
            continue;
        }
        for (int r = 0; r < mcuHeight; ++r) {
            const int pictureRow = mcuRow * mcuHeight + r;
            if (pictureRow >= frame.height) {
                break;
            }
            std::memcpy(outputRow(pictureRow) + firstColumn,
                        frame.pixels + r * stride + firstColumn,
                        (frame.width - firstColumn) * sizeof(std::uint32_t));
        }
    }
    frame.pixels = nullptr;
}

JpegStatus JpegDecoder::decode(const unsigned char* data, unsigned size, Image* out,
                               unsigned maxPixels, JpegPixels form) {
    pixels = form;
    static const unsigned char signature[11] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0,
                                                'J',  'F',  'I',  'F',  0};
    // Positions are signed 32-bit; larger inputs are beyond any texture.
    if (!data || !out || size > 0x7FFFFFFF) {
        return JpegNoInput;
    }
    if (size < 12) {
        return JpegNotJfif;
    }
    for (int i = 0; i < 11; ++i) {
        if (i != 4 && i != 5 && data[i] != signature[i]) {
            return JpegNotJfif;
        }
    }
    // JFIF major version 1 only.
    if (data[11] != 1) {
        return JpegJfifVersion;
    }

    stream.data = data;
    stream.size = size;
    // The rest of the APP0 header is skipped; a thumbnail behind it is
    // scanned byte by byte like anything else between segments.
    stream.position = 20;
    stream.restartEnabled = false;
    if (stream.size <= 20) {
        return JpegTruncated;
    }
    JpegStatus status = readHeaders();
    if (status == JpegOk) {
        status = checkFrame(maxPixels);
    }
    if (status == JpegOk) {
        decodeScan(*out);
    }
    return status;
}
