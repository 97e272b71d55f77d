// The host's two ways of running the editor. Each returns the exit code.
#pragma once

#include "options.h"

#include <string>

class LoadedEditor;
class ReferenceSynth;

// In a window of the host's own, idled every 10 ms until the window closes
// or the time is up. Without a display it writes a snapshot instead.
int runInWindow(const HostOptions& options, ReferenceSynth& synth);

// On the headless window: replays the script, idles once and writes the
// screen to options.snapshotPath, and the view tree to options.viewsPath
// when one is given.
int runSnapshot(const HostOptions& options, ReferenceSynth& synth);

// Opens the started editor headless, replays scriptPath (may be empty) and
// writes the screen to outPath, then the view tree to viewsPath unless it is
// empty.
int snapshotEditor(LoadedEditor& loaded, ReferenceSynth& synth, const std::string& scriptPath,
                   const std::string& outPath, const std::string& viewsPath);
