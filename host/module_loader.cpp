/*
 * Opens a shared library, looks up its getgui symbol and keeps the handle and the function
 * pointer, which are set together and cleared together. The rest works out the running program's
 * own folder, so that the default module is looked for beside the program and not in the current
 * directory.
 */
#include "module_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <vector>

bool EditorModule::load(const std::string& path) {
    unload();
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        lastError = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // The entry is a plain C function; the cast through void* is how Win32
    // hands out every exported function.
    auto* symbol = reinterpret_cast<void*>(GetProcAddress(module, "getgui"));
    if (!symbol) {
        lastError = path + " has no getgui";
        FreeLibrary(module);
        return false;
    }
    // Stored once the symbol is found: the failures above release the local module themselves and
    // leave handle null for unload().
    handle = module;
#else
    // RTLD_NOW makes an unresolved function fail here instead of at the first call into the
    // module.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        lastError = reason ? reason : "cannot load " + path;
        return false;
    }
    void* symbol = dlsym(module, "getgui");
    if (!symbol) {
        lastError = path + " has no getgui";
        dlclose(module);
        return false;
    }
    handle = module;
#endif
    entry = reinterpret_cast<GetGuiFunction>(symbol);
    lastError.clear();
    return true;
}

// Pointers taken from getgui(), and objects whose code lives in the module, must not be used after
// this.
void EditorModule::unload() {
    if (!handle) {
        return;
    }
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
    handle = nullptr;
    entry = nullptr;
}

std::string executableFolder() {
    std::vector<char> buffer(4096, '\0');
#if defined(_WIN32)
    const DWORD length =
        GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::string path(buffer.data(), length);
    const std::size_t separator = path.find_last_of("\\/");
#else
    // readlink adds no terminator, so the returned length bounds the string; -1 on failure gives
    // an empty path.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    std::string path =
        length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : "";
    const std::size_t separator = path.rfind('/');
#endif
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string defaultModulePath() {
    return executableFolder() + "default.vorngui";
}
