// Wave files built byte by byte for tests: a good mono 16-bit PCM file by
// default, with every field a test may spoil to reach one of the reader's
// faults.
#pragma once

#include <cstdint>
#include <string>

inline void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

inline void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fields of a wave file, each of which a case may spoil.
struct WaveShape {
    std::string riff = "RIFF";
    std::string form = "WAVE";
    bool format = true;
    std::uint32_t formatSize = 16;
    std::uint16_t tag = 1;
    std::uint16_t subFormat = 1; // only written for the extensible tag
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    int blockAlign = -1; // −1: channels × bytes per sample
    bool data = true;
    std::string samples = std::string("\x00\x00\xff\x7f\x00\x80\x00\x40", 8);
    std::int64_t declaredData = -1; // −1: the size of samples
    std::string chunkBefore;        // a whole chunk placed before "fmt "
};

inline std::string makeWave(const WaveShape& s) {
    std::string body = s.form + s.chunkBefore;
    if (s.format) {
        std::string f;
        put16(f, s.tag);
        put16(f, s.channels);
        put32(f, s.rate);
        const int align = s.blockAlign >= 0 ? s.blockAlign : s.channels * ((s.bits + 7) / 8);
        put32(f, s.rate * static_cast<std::uint32_t>(align));
        put16(f, static_cast<std::uint32_t>(align));
        put16(f, s.bits);
        if (s.formatSize >= 40) {
            put16(f, 22);          // extension size
            put16(f, s.bits);      // valid bits
            put32(f, 4);           // channel mask
            put16(f, s.subFormat); // first two bytes of the sub-format GUID
            f += std::string(14, '\x10');
        }
        f.resize(s.formatSize, '\0');
        body += "fmt ";
        put32(body, s.formatSize);
        body += f;
    }
    if (s.data) {
        body += "data";
        put32(body, s.declaredData >= 0 ? static_cast<std::uint32_t>(s.declaredData)
                                        : static_cast<std::uint32_t>(s.samples.size()));
        body += s.samples;
    }
    std::string file = s.riff;
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

inline std::string listChunk(std::uint32_t size) {
    std::string chunk = "LIST";
    put32(chunk, size);
    chunk += std::string(size + (size & 1), 'x');
    return chunk;
}
