// The editor running on the module's headless window: what --snapshot uses.
// The host hands open() a HeadlessParent record instead of a native window;
// the module publishes its window there, and the session drives that window
// through its virtual operations, that is through the module's own code; the
// view tree it reads only through the dump function published beside it.
#pragma once

#include "script.h"
#include "window/headless/headless_parent.h"

#include <cstdint>
#include <string>
#include <vector>

class ReferenceSynth;

class HeadlessSession {
  public:
    HeadlessSession(ReferenceSynth& synth, int width, int height);
    // Closes the editor if it is open: its window refers to the parent
    // record that goes with the session. Until then every present of the
    // editor's window goes into the synthesizer's call log.
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    void open();
    bool isOpen() const { return parent.window != nullptr; }
    // Replays steps in order; false with "line N: ..." in error.
    bool run(const std::vector<ScriptStep>& steps, std::string& error);
    // What the screen canvas holds now, rows top first, 0x..RRGGBB.
    bool readScreen(std::vector<std::uint32_t>& pixels, std::string& error);
    // Writes what the screen canvas holds now as a PNG.
    bool writeScreen(const std::string& path, std::string& error);
    // Writes the view tree as it stands now, one JSON line per view, through
    // the dump the module publishes in the parent record.
    bool writeViews(const std::string& path, std::string& error);

  private:
    // The presents recorded since last asked, as call log lines, so that the
    // log shows what reached the screen among the calls that led to it.
    void takePresents(std::vector<std::string>& out);

    bool setVoices(int count, std::string& error);

    ReferenceSynth& synth;
    HeadlessParent parent;
    int width;
    int height;
    // Notes the script started and has not ended.
    std::vector<int> sounding;
};
