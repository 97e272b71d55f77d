#include "jpeg/jpeg_stream.h"

void JpegStream::advance(std::uint32_t count) {
    std::uint32_t left = size - static_cast<std::uint32_t>(position);
    position += static_cast<std::int32_t>(count < left ? count : left);
}

unsigned JpegStream::restartByte() {
    if (static_cast<std::uint32_t>(position) >= size)
        return 0xFF;
    unsigned b = data[position];
    advance(b == 0xFF ? 2 : 1);
    return b;
}

void JpegStream::restartSync() {
    advance(2);
    unsigned b0 = restartByte();
    unsigned b1 = restartByte();
    unsigned b2 = restartByte();
    unsigned b3 = restartByte();
    hiWord = static_cast<std::uint16_t>(b0 << 8 | b1);
    loWord = static_cast<std::uint16_t>(b2 << 8 | b3);
    bitOffset = 0;
    window = hiWord;
    dcPredictor[0] = dcPredictor[1] = dcPredictor[2] = 0;
}
