// Replays a snapshot script with real input in a real window and checks that
// the window shows, pixel for pixel, what the headless window shows.
//
//   golden_window SCRIPT OUT.png [vorn-host options]
//
// The program plays the music host as vorn-host does: it loads the module
// from beside itself, opens the editor for the reference synthesizer in a
// top-level window of its own and idles it every 10 ms. First, though, it
// replays the script on the module's headless window and keeps the screen
// after the opening and after every step. Then a second thread works the
// real window through xdotool, one script step at a time, and after each
// waits (with a deadline) until the window, read back from the window
// system, shows exactly what the headless screen showed after that step; the
// pixels are compared without their top byte, which the screen ignores.
//
// OUT.png receives the real window's last picture. When a step's picture
// does not come, OUT.png holds what the window showed instead and
// OUT-expected.png the headless screen, and the status is 1; 2 means the
// arguments or the script are wrong, or something did not start.
#include "headless_session.h"
#include "loaded_editor.h"
#include "options.h"
#include "png_file.h"
#include "real_host.h"
#include "real_window.h"
#include "script.h"
#include "step_driver.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool readScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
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

// The headless screen after the opening and after each step, each time
// after an idle, as the host would have idled in between.
bool headlessFrames(ReferenceSynth& synth, LoadedEditor& loaded, const std::vector<ScriptStep>& steps,
                    std::vector<Frame>& frames, std::string& error) {
    HeadlessSession session(synth, loaded.width(), loaded.height());
    session.open();
    auto capture = [&] {
        synth.idleEditor();
        frames.emplace_back();
        return session.readScreen(frames.back(), error);
    };
    if (!capture()) {
        return false;
    }
    for (const ScriptStep& step : steps) {
        if (!session.run({step}, error) || !capture()) {
            return false;
        }
    }
    return true;
}

std::string withoutExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: golden_window SCRIPT OUT.png [vorn-host options]\n");
        return 2;
    }
    const std::string scriptPath = argv[1];
    const std::string outPath = argv[2];
    HostOptions options;
    std::string error;
    std::vector<ScriptStep> steps;
    // The options after the two paths, as vorn-host reads them.
    argv[2] = argv[0];
    if (!parseOptions(argc - 2, argv + 2, options, error) || !readScript(scriptPath, steps, error)) {
        std::fprintf(stderr, "golden_window: %s\n", error.c_str());
        return 2;
    }
    prepareWindowSystem();

    // The headless run keeps its editor, and so the module, loaded: the real
    // run's editor is a second one from the same module.
    ReferenceSynth headlessSynth(options.settings);
    LoadedEditor headless(headlessSynth);
    std::vector<Frame> frames;
    if (!headless.start(error) || !headlessFrames(headlessSynth, headless, steps, frames, error)) {
        std::fprintf(stderr, "golden_window: headless: %s\n", error.c_str());
        return 2;
    }

    CountingSynth synth(options.settings);
    // Declared before the editor so that it goes after it.
    std::unique_ptr<TopWindow> top;
    LoadedEditor loaded(synth);
    if (!loaded.start(error)) {
        std::fprintf(stderr, "golden_window: %s\n", error.c_str());
        return 2;
    }
    top = createTopWindow(("golden_window " + scriptPath).c_str(), loaded.width(), loaded.height(), error);
    if (!top || !synth.openEditor(top->parentHandle())) {
        std::fprintf(stderr, "golden_window: no window: %s\n", error.c_str());
        return 2;
    }
    Host host(synth, *top);
    std::unique_ptr<RealWindow> real = openRealWindow(top->parentHandle());
    StepDriver driver(host, synth, *real, loaded.width(), loaded.height());
    std::atomic<bool> finished = false;
    bool passed = false;
    std::thread driving([&] {
        passed = driver.run(steps, frames);
        // A run that failed in the middle of a press lets go, so that the
        // tracking loop and with it the host's thread can end.
        xdotool("mouseup 1");
        finished = true;
    });
    host.run(finished);
    driving.join();
    synth.closeEditor();

    if (!writePngFile(outPath, driver.lastShown().data(), loaded.width(), loaded.height(), error)) {
        std::fprintf(stderr, "golden_window: %s\n", error.c_str());
        return 2;
    }
    if (passed) {
        return 0;
    }
    std::fprintf(stderr, "golden_window: %s, %s; the window's picture is in %s\n", scriptPath.c_str(),
                 driver.failure().c_str(), outPath.c_str());
    if (const Frame* missed = driver.missed()) {
        const std::string expectedPath = withoutExtension(outPath) + "-expected.png";
        if (writePngFile(expectedPath, missed->data(), loaded.width(), loaded.height(), error)) {
            std::fprintf(stderr, "golden_window: the headless screen at that point is in %s\n", expectedPath.c_str());
        }
    }
    return 1;
}
