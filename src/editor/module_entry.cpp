// The module's one exported function.
#include "editor/synth_editor.h"

#if defined(_WIN32)
#define VORN_EXPORT extern "C" __declspec(dllexport)
#else
#define VORN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Every call makes a new editor and keeps no pointer to it, so destroying it is left to the
// caller.
VORN_EXPORT EditorInterface* getgui(SynthPlugin* synth) {
    return new SynthEditor(synth);
}
