// Reads a mono 8- or 16-bit PCM RIFF WAVE file into samples, or tells which
// rule the file breaks (the Wave… codes of file_codes.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The editor leaves room for this many characters of a wave's name.
constexpr std::size_t WaveNameLimit = 253;
// Larger sample data is refused rather than held in memory.
constexpr std::uint32_t WaveDataLimit = 1024 * 1024;

struct Wave {
    std::string name; // the file's name without its extension
    std::filesystem::path file;
    std::uint32_t sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<float> samples; // −1 … 1
};

int readWaveFile(const std::filesystem::path& file, Wave& out);
