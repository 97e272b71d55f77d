#include "jpeg/jpeg_stream.h"

void JpegStream::advance(std::uint32_t count) {
    std::uint32_t left = size - static_cast<std::uint32_t>(position);
    position += static_cast<std::int32_t>(count < left ? count : left);
}

void JpegStream::restartSync() {
    advance(2);
    // The next marker may come before four bytes of data when an interval is
    // short; reading it as data would swallow it and lose the intervals that
    // follow, so the bytes are read as the refill reads them.
    unsigned b0 = nextByte();
    unsigned b1 = nextByte();
    unsigned b2 = nextByte();
    unsigned b3 = nextByte();
    hiWord = static_cast<std::uint16_t>(b0 << 8 | b1);
    loWord = static_cast<std::uint16_t>(b2 << 8 | b3);
    bitOffset = 0;
    dcPredictor[0] = dcPredictor[1] = dcPredictor[2] = 0;
}
