/*
 * Keeps names within a folder and converts paths to and from UTF-8 text. pathInsideFolder first
 * refuses names by their spelling, then resolves folder and candidate and compares them, which
 * catches links that lead out. nameInsideFolder works the other way, from file to name, and puts
 * its result through the same check.
 */
#include "synth/folder_path.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Compares whole path elements, so /a/bc is not taken to start with /a/b, as it would be in a
// plain text comparison.
bool startsWith(const fs::path& path, const fs::path& prefix) {
    auto p = path.begin();
    for (auto q = prefix.begin(); q != prefix.end(); ++q, ++p) {
        if (q->empty()) { // the empty element after a trailing separator
            continue;
        }
        if (p == path.end() || *p != *q) {
            return false;
        }
    }
    return true;
}

fs::path resolved(const fs::path& path) {
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, as with a file about to be
    // saved.
    fs::path real = fs::weakly_canonical(path, error);
    return error ? fs::absolute(path, error).lexically_normal() : real;
}

} // namespace

std::optional<fs::path> pathInsideFolder(const fs::path& folder, const fs::path& name) {
    // Joining an absolute name with / would discard the folder, so such names are refused before
    // the join.
    if (name.empty() || folder.empty() || name.has_root_name() || name.has_root_directory()) {
        return std::nullopt;
    }
    if (std::any_of(name.begin(), name.end(), [](const fs::path& part) { return part == ".."; })) {
        return std::nullopt;
    }
    const fs::path candidate = folder / name;
    const fs::path real = resolved(candidate);
    const fs::path realFolder = resolved(folder);
    // Equality is refused too: a name such as "." resolves to the folder itself.
    if (!startsWith(real, realFolder) || real == realFolder) {
        return std::nullopt;
    }
    return candidate;
}

std::optional<fs::path> nameInsideFolder(const fs::path& folder, const fs::path& file) {
    const fs::path relative = resolved(file).lexically_relative(resolved(folder));
    // The relative path is empty when the two share no root, and starts with ".." when the file
    // lies outside; the second case is refused by pathInsideFolder.
    if (relative.empty() || !pathInsideFolder(folder, relative)) {
        return std::nullopt;
    }
    return relative;
}

fs::path pathFromUtf8(const std::string& name) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

std::string utf8FromPath(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}
