/*
 * Replays a script on a headless editor, then writes its screen and, if asked, its view tree.
 * runSnapshot starts the editor and passes it to snapshotEditor, which also accepts an editor
 * started elsewhere. The script is parsed in full before the session opens, so a script that
 * cannot be read or parsed gives exit code 2 with nothing replayed; later failures give 1.
 */
#include "headless_session.h"
#include "loaded_editor.h"
#include "run_modes.h"
#include "synth/reference_synth.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool readScriptFile(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
    // Binary mode leaves line ends as they are; parseScript drops the carriage returns.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "--script " + path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!parseScript(text.str(), steps, error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}

} // namespace

int snapshotEditor(LoadedEditor& loaded, ReferenceSynth& synth, const std::string& scriptPath,
                   const std::string& outPath, const std::string& viewsPath) {
    std::string error;
    std::vector<ScriptStep> steps;
    // Without a script, steps stays empty and the run below has nothing to replay.
    if (!scriptPath.empty() && !readScriptFile(scriptPath, steps, error)) {
        std::fprintf(stderr, "vorn-host: %s\n", error.c_str());
        return 2;
    }
    HeadlessSession session(synth, loaded.width(), loaded.height());
    session.open();
    if (!session.run(steps, error)) {
        std::fprintf(stderr, "vorn-host: %s, %s\n", scriptPath.c_str(), error.c_str());
        return 1;
    }
    // The host would have idled since the last event.
    synth.idleEditor();
    if (!session.isOpen()) {
        std::fprintf(
            stderr,
            "vorn-host: %s ends with the editor closed, so --snapshot %s has no screen to write\n",
            scriptPath.c_str(), outPath.c_str());
        return 1;
    }
    if (!session.writeScreen(outPath, error)) {
        std::fprintf(stderr, "vorn-host: --snapshot: %s\n", error.c_str());
        return 1;
    }
    // Written after the screen, so a failure here leaves the finished picture in place.
    if (!viewsPath.empty() && !session.writeViews(viewsPath, error)) {
        std::fprintf(stderr, "vorn-host: --views: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int runSnapshot(const HostOptions& options, ReferenceSynth& synth) {
    // Outlives the session, which is local to snapshotEditor.
    LoadedEditor loaded(synth);
    std::string error;
    if (!loaded.start(error)) {
        std::fprintf(stderr, "vorn-host: %s\n", error.c_str());
        return 1;
    }
    return snapshotEditor(loaded, synth, options.scriptPath, options.snapshotPath,
                          options.viewsPath);
}
