// Names that the synthesizer's settings or its files give are taken only
// relative to the program folder, and never lead out of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The path of `name` inside `folder`, or nothing if the name is empty,
// absolute, climbs with "..", or (through links) resolves outside the folder.
std::optional<std::filesystem::path> pathInsideFolder(const std::filesystem::path& folder,
                                                      const std::filesystem::path& name);

// `file` as a name relative to `folder`, if it lies inside it.
std::optional<std::filesystem::path> nameInsideFolder(const std::filesystem::path& folder,
                                                      const std::filesystem::path& file);

// Names inside files are UTF-8 with '/' between folders on every platform.
std::filesystem::path pathFromUtf8(const std::string& name);
std::string utf8FromPath(const std::filesystem::path& path);
