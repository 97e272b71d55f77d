// The editor module as a synthesizer holds it: the loaded library, the editor
// it made and the order in which both are given up again.
#pragma once

#include "module_loader.h"

#include <string>

class EditorInterface;
class ReferenceSynth;
struct EditorRect;

class LoadedEditor {
  public:
    explicit LoadedEditor(ReferenceSynth& synth) : synth(synth) {}
    // Deletes the editor (which drops a panel still open), then unloads the
    // module.
    ~LoadedEditor();
    LoadedEditor(const LoadedEditor&) = delete;
    LoadedEditor& operator=(const LoadedEditor&) = delete;

    // Loads the module at modulePath and asks it for an editor; false with
    // the reason in error.
    bool start(const std::string& modulePath, std::string& error);
    // The same with default.vorngui from beside the program.
    bool start(std::string& error) { return start(defaultModulePath(), error); }
    EditorInterface* editor() const { return made; }
    // The panel's width and height from getRect.
    int width() const { return panelWidth; }
    int height() const { return panelHeight; }

  private:
    ReferenceSynth& synth;
    EditorModule module;
    EditorInterface* made = nullptr;
    int panelWidth = 0;
    int panelHeight = 0;
};
