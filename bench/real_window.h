// The real window the benchmarks that present to one draw on: the X11
// binding's on Linux (MIT-SHM where the server has it), the Win32 binding's
// on Windows (BitBlt; under Wine, to the X server behind it). Their names
// end in the binding's, e.g. BM_KnobPassX11 and BM_KnobPassWin32, and they
// are skipped, saying why, when no such window can be made.
#pragma once

#include <string>

// The binding's name, why a benchmark was skipped, and for the tables the
// window and how a present reaches it.
#ifdef _WIN32
inline const std::string realWindowBinding = "Win32";
inline const char* const noRealWindow = "no Win32 window";
inline const char* const realWindowName = "a Win32 window";
inline const char* const realWindowPresent = "`BitBlt`";
#else
inline const std::string realWindowBinding = "X11";
inline const char* const noRealWindow = "no X display";
inline const char* const realWindowName = "an X window";
inline const char* const realWindowPresent = "MIT-SHM";
#endif
