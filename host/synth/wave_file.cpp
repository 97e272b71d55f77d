/*
 * Reads a wave file through a series of checks: the RIFF header, a walk over the chunks that
 * records the format and where the sample data lies, then the format rules and the data limits.
 * The sample bytes are not loaded until those checks have passed. The result is filled in only at
 * the end, so a failed read leaves the caller's Wave unchanged.
 */
#include "synth/wave_file.h"

#include "synth/file_codes.h"

#include <array>
#include <fstream>
#include <optional>
#include <system_error>

namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;

// Puts the low byte first whatever the machine's own order: the bytes 34 12 in hex give 1234 hex.
std::uint16_t read16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t read32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool sameId(const std::uint8_t* bytes, const char* id) {
    return bytes[0] == id[0] && bytes[1] == id[1] && bytes[2] == id[2] && bytes[3] == id[3];
}

struct Format {
    std::uint16_t tag;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint16_t blockAlign;
    std::uint16_t bits;
};

struct Chunks {
    std::optional<Format> format;
    bool formatTooShort = false;
    std::optional<std::uint64_t> dataOffset;
    std::uint32_t dataSize = 0;
};

bool readBytes(std::ifstream& in, std::uint8_t* bytes, std::size_t count) {
    in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// The caller must have read at least 16 bytes from the file; the sub-format at offset 24 is used
// only when the chunk claims 40 or more, all of which the caller has then read.
Format readFormat(const std::uint8_t* bytes, std::uint32_t size) {
    Format format{read16(bytes), read16(bytes + 2), read32(bytes + 4), read16(bytes + 12),
                  read16(bytes + 14)};
    // The extensible header names the real format in the first two bytes of
    // its sub-format identifier.
    if (format.tag == FormatExtensible && size >= 40) {
        format.tag = read16(bytes + 24);
    }
    return format;
}

// Walks the chunks after the RIFF header; a chunk that runs past the end of
// the file ends the walk.
Chunks findChunks(std::ifstream& in, std::uint64_t fileSize) {
    Chunks chunks;
    std::uint64_t offset = 12;
    std::array<std::uint8_t, 8> header;
    while (offset + 8 <= fileSize) {
        in.seekg(static_cast<std::streamoff>(offset));
        if (!readBytes(in, header.data(), header.size())) {
            break;
        }
        const std::uint32_t size = read32(header.data() + 4);
        const std::uint64_t body = offset + 8;
        if (sameId(header.data(), "fmt ") && !chunks.format) {
            std::array<std::uint8_t, 40> bytes{};
            const std::uint32_t wanted = size < bytes.size() ? size : bytes.size();
            if (size < 16 || !readBytes(in, bytes.data(), wanted)) {
                // Once set, the flag decides the outcome even if a good format chunk follows,
                // because checkFormat() tests it first.
                chunks.formatTooShort = true;
            } else {
                chunks.format = readFormat(bytes.data(), size);
            }
        } else if (sameId(header.data(), "data") && !chunks.dataOffset) {
            chunks.dataOffset = body;
            chunks.dataSize = size;
        }
        // Chunks are padded to an even length, and the pad byte is not part of the size: a chunk
        // at 12 with size 5 has its body at 20 and the next chunk at 26. The 64-bit offset keeps a
        // huge size from wrapping around.
        offset = body + size + (size & 1);
    }
    return chunks;
}

int checkFormat(const Chunks& chunks) {
    if (chunks.formatTooShort) {
        return WaveBadFormat;
    }
    if (!chunks.format) {
        return WaveNoFormatChunk;
    }
    const Format& f = *chunks.format;
    if (f.tag != FormatPcm) {
        return WaveNotPcm;
    }
    // The block size must match whole bytes per sample: mono 16-bit needs 1 * ((16 + 7) / 8) = 2.
    // A consistent 24-bit format passes here and is turned down by the next test instead.
    if (f.channels == 0 || f.sampleRate == 0 || f.bits == 0 ||
        f.blockAlign != f.channels * ((f.bits + 7) / 8)) {
        return WaveBadFormat;
    }
    if (f.bits != 8 && f.bits != 16) {
        return WaveNot8Or16Bit;
    }
    if (f.channels != 1) {
        return WaveNotMono;
    }
    return FileOk;
}

std::vector<float> decodeSamples(const std::vector<std::uint8_t>& data, int bits) {
    std::vector<float> samples;
    if (bits == 8) {
        samples.reserve(data.size());
        for (const std::uint8_t byte : data) {
            // Eight-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and
            // 255 about 0.992.
            samples.push_back((static_cast<float>(byte) - 128.0f) / 128.0f);
        }
    } else {
        samples.reserve(data.size() / 2);
        // An odd last byte has no partner and is dropped.
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto sample = static_cast<std::int16_t>(read16(&data[i]));
            samples.push_back(static_cast<float>(sample) / 32768.0f);
        }
    }
    return samples;
}

std::string waveName(const std::filesystem::path& file) {
    std::string name = file.stem().string();
    if (name.size() > WaveNameLimit) {
        name.resize(WaveNameLimit);
    }
    return name;
}

} // namespace

int readWaveFile(const std::filesystem::path& file, Wave& out) {
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        return FileBadName;
    }
    const std::uint64_t fileSize = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        return FileBadName;
    }

    std::array<std::uint8_t, 12> riff;
    // The RIFF size counts the four bytes of the WAVE identifier, so a smaller one leaves no room
    // for it.
    if (!readBytes(in, riff.data(), riff.size()) || !sameId(riff.data(), "RIFF") ||
        read32(riff.data() + 4) < 4) {
        return WaveBadRiffHeader;
    }
    if (!sameId(riff.data() + 8, "WAVE")) {
        return WaveNotWave;
    }

    const Chunks chunks = findChunks(in, fileSize);
    if (const int format = checkFormat(chunks); format != FileOk) {
        return format;
    }
    if (!chunks.dataOffset) {
        return WaveDataError;
    }
    // Checked before the buffer is allocated, as the size comes straight from the file.
    if (chunks.dataSize > WaveDataLimit) {
        return WaveTooLarge;
    }
    if (*chunks.dataOffset + chunks.dataSize > fileSize) {
        return WaveDataError;
    }

    std::vector<std::uint8_t> data(chunks.dataSize);
    // A short read during the chunk walk would leave the stream failed, and then the seek would do
    // nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(*chunks.dataOffset));
    if (!readBytes(in, data.data(), data.size())) {
        return WaveDataError;
    }

    out.name = waveName(file);
    out.file = file;
    out.sampleRate = chunks.format->sampleRate;
    out.bitsPerSample = chunks.format->bits;
    out.samples = decodeSamples(data, out.bitsPerSample);
    return FileOk;
}
