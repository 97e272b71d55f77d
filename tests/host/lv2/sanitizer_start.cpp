// Preloaded after the sanitizer runtimes into jalv.gtk3, so that they can
// start there.
//
// Preloaded, the address sanitizer starts on the first allocation, which in
// jalv.gtk3 comes from libgpg-error's constructor inside bindtextdomain, with
// gettext's lock held. On the way it looks up swift_demangle; a failed
// look-up leaves a message whose dlerror() translates it through gettext,
// taking the same lock: jalv then hangs in gtk_init. With the name found,
// dlerror has nothing to translate.
#include <cstddef>
#include <cstdint>

// "Not a Swift name": the sanitizers then print the name as the C++
// demangler gives it.
extern "C" __attribute__((visibility("default"))) char* swift_demangle(const char*, std::size_t, char*, std::size_t*,
                                                                       std::uint32_t) {
    return nullptr;
}
