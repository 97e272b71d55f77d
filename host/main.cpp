// The reference host: plays the part of the synthesizer that loads the editor
// module, with the reference synthesizer behind it.
#include "editor/editor_base.h"
#include "module_loader.h"
#include "synth/reference_synth.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void printUsage() {
    std::printf("usage: vorn-host [--programs DIR] [--wave FILE] [--log FILE]\n"
                "  --programs DIR  folder for program and bank files (default %s)\n"
                "  --wave FILE     wave file that the editor's wav button loads\n"
                "  --log FILE      write every call of the editor into the synthesizer here\n",
                defaultProgramFolder().string().c_str());
}

// Fills `settings` from the command line; false on a mistake in it.
bool parseArguments(int argc, char** argv, SynthSettings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help")
            return false;
        if (option != "--programs" && option != "--wave" && option != "--log") {
            std::fprintf(stderr, "vorn-host: unknown option %s\n", option.c_str());
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "vorn-host: %s needs a value\n", option.c_str());
            return false;
        }
        const char* value = argv[++i];
        if (option == "--programs")
            settings.programFolder = value;
        else if (option == "--wave")
            settings.waveFile = value;
        else
            settings.callLogPath = value;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    SynthSettings settings = defaultSynthSettings();
    if (!parseArguments(argc, argv, settings)) {
        printUsage();
        return 2;
    }
    ReferenceSynth synth(settings);

    EditorModule module;
    const std::string path = defaultModulePath();
    if (!module.load(path)) {
        std::fprintf(stderr, "vorn-host: %s\n", module.error().c_str());
        return 1;
    }
    EditorInterface* editor = module.getgui()(&synth);
    if (!editor) {
        std::fprintf(stderr, "vorn-host: getgui gave no editor\n");
        return 1;
    }

    EditorRect* rect = nullptr;
    if (editor->getRect(&rect) && rect)
        std::printf("editor rectangle: top %d, left %d, bottom %d, right %d\n", rect->top,
                    rect->left, rect->bottom, rect->right);
    std::printf("registered editor pointer: %p (%s the new editor), has-editor flag: %d\n",
                synth.editor, synth.editorInterface() == editor ? "is" : "is not",
                synth.flags & HasEditor);

    // As the music host automating the first knob would.
    synth.automateParameter(0, synth.engine().value(0));
    synth.deleteEditor();
    module.unload();
    std::printf("Opening the editor in a window comes later.\n");
    return 0;
}
