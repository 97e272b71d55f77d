// The reference synthesizer as the editor module sees it: a SynthPlugin whose
// every operation does what a real synthesizer would, writing each call into
// a call log. The host side (the music host's automation, notes and program
// changes) has its own operations, which the log marks "host:".
//
// Ownership of the editor: the editor registers itself in `editor` when it
// is made. Whoever made it deletes it, either directly or with deleteEditor();
// the destructor leaves it alone, because the module that holds the editor's
// code may already be unloaded.
#pragma once

#include "editor/synth_plugin.h"
#include "synth/call_log.h"
#include "synth/controller_map.h"
#include "synth/synth_engine.h"

#include <map>
#include <optional>
#include <string>

class EditorInterface;

class ReferenceSynth : public SynthPlugin {
  public:
    explicit ReferenceSynth(SynthSettings settings);

    float getParameterValue(int index) override;
    void changeParameter(int index, float value) override;
    int getProgramIndex() override;
    void selectProgram(int program) override;
    void readProgramName(char* text) override;
    void readParameterDisplay(int index, char* text) override;
    void readParameterName(int index, char* text) override;
    void synthIdle() override;
    bool readProgramNameAt(int category, int program, char* text) override;
    void notifyDisplayChanged() override;
    void readInfoText(char* text) override;
    int vendorCommand(int tag, int command, std::intptr_t value, float opt) override;
    bool readParameterProperties(int index, ParameterProperties* out) override;

    // The music host's side.
    void automateParameter(int index, float value);
    void hostSelectProgram(int program);
    void noteOn(int note);
    void noteOff(int note);
    // A MIDI controller moved (value 0 … 127); see ControllerMap.
    void midiControlChange(int controller, int value);
    // MIDI messages that the options decide about.
    void midiProgramChange(int program);
    void midiAllNotesOff();
    // A step of the host's own that the synthesizer takes no part in, logged
    // as host: name("text"), e.g. a script's mark or the files it writes.
    void logHostStep(const char* name, const std::string& text);
    // Opens the registered editor in the music host's window and then tells
    // it every parameter's value, since switches show their state only once
    // they are told. False if there is no editor or it did not open.
    bool openEditor(void* parentWindow);
    void closeEditor();
    // From now on vendor command `command` answers `result` without doing
    // its work; no result goes back to the real behaviour.
    void forceResult(int command, std::optional<int> result);
    // Idles the registered editor, as the synthesizer's own timer would.
    void idleEditor();
    // Deletes the registered editor and forgets it.
    void deleteEditor();

    EditorInterface* editorInterface() const;
    SynthEngine& engine() { return state; }
    const CallLog& callLog() const { return log; }
    void clearCallLog() { log.clear(); }
    // Lines that happen outside the synthesizer (what the screen shows) join
    // the log through source, asked before every line the synthesizer adds.
    void setLogSource(CallLog::LineSource source) { log.setSource(std::move(source)); }
    void takeLogSource() { log.takeFromSource(); }

  private:
    struct CommandOutcome;
    CommandOutcome command(int command, std::intptr_t value);
    void tellEditor(int index);
    void tellEditorAfterChange(int index);
    void tellEditorAll();

    SynthEngine state;
    CallLog log;
    ControllerMap controllers;
    std::map<int, int> forcedResults;
};
