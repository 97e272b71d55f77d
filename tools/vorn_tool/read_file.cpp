/*
 * Collects a file in 64 KiB pieces, replacing what the vector held; an empty file succeeds and
 * leaves no bytes.
 */
#include "read_file.h"

#include <cstdio>

bool readFile(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    bytes.clear();
    unsigned char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // fread returns 0 at the end and on an error alike.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
