// Reads a whole file into memory for the decoding commands.
#pragma once

#include <vector>

// False when the file cannot be opened or read.
bool readFile(const char* path, std::vector<unsigned char>& bytes);
