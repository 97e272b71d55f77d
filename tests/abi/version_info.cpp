// Prints a file's version resource as Windows reads it for the file's
// properties: the fixed file version and type, then the strings.
#include <windows.h>

#include <cstdio>
#include <vector>

// Exits with 2 on a wrong argument count, 1 when there is no version resource, and 0 otherwise,
// even if some strings are absent.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &unused);
    std::vector<char> data(size);
    // The size is tested first, so an empty buffer is never filled.
    if (size == 0 || !GetFileVersionInfoA(argv[1], 0, size, data.data())) {
        std::printf("no version resource\n");
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
        // Each 32-bit half packs two numbers: 0x00010002 prints as 1.2.
        std::printf("FileVersion %u.%u.%u.%u, type %lu\n", HIWORD(fixed->dwFileVersionMS),
                    LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS),
                    fixed->dwFileType);
    }
    for (const char* name : {"FileDescription", "FileVersion", "OriginalFilename", "ProductName", "ProductVersion"}) {
        char path[96];
        // Looks only in the block for U.S. English (0409) in Unicode (04B0); strings stored under
        // another language are skipped.
        std::snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
        char* value = nullptr;
        if (VerQueryValueA(data.data(), path, reinterpret_cast<void**>(&value), &length) && value) {
            std::printf("%s: %s\n", name, value);
        }
    }
    return 0;
}
