// Loads the editor module (a shared library) and finds its entry point, on
// Linux and on Windows.
#pragma once

#include <string>

class EditorInterface;
class SynthPlugin;

using GetGuiFunction = EditorInterface* (*)(SynthPlugin*);

class EditorModule {
  public:
    EditorModule() = default;
    ~EditorModule() { unload(); }
    EditorModule(const EditorModule&) = delete;
    EditorModule& operator=(const EditorModule&) = delete;

    // Loads the library at `path` and looks up "getgui". On failure returns
    // false and error() says why; nothing stays loaded.
    bool load(const std::string& path);
    void unload();

    bool loaded() const { return handle != nullptr; }
    GetGuiFunction getgui() const { return entry; }
    const std::string& error() const { return lastError; }

  private:
    void* handle = nullptr;
    GetGuiFunction entry = nullptr;
    std::string lastError;
};

// The folder of the running program, ending in a separator.
std::string executableFolder();

// The module file beside the running program.
std::string defaultModulePath();
