// The module's one exported function.
#include "editor/synth_editor.h"

#if defined(_WIN32)
#define VORN_EXPORT extern "C" __declspec(dllexport)
#else
#define VORN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

VORN_EXPORT EditorInterface* getgui(SynthPlugin* synth) {
    return new SynthEditor(synth);
}

#if !defined(_WIN32)
// The release, where readers of ELF objects look for a package's: a
// packaging-metadata note (owner "FDO", type 0xcafe1a7e, a JSON text), which
// `readelf --notes` and crash reporters show. The Windows DLL carries a
// version resource instead.
asm(".pushsection .note.package, \"a\", @note\n"
    ".balign 4\n"
    ".long 4\n"
    ".long 2f - 1f\n"
    ".long 0xcafe1a7e\n"
    ".asciz \"FDO\"\n"
    "1: .asciz "
    "\"{\\\"type\\\":\\\"archive\\\",\\\"name\\\":\\\"vorn\\\",\\\"version\\\":\\\"" VORN_VERSION
    "\\\"}\"\n"
    "2: .balign 4\n"
    ".popsection\n");
#endif
