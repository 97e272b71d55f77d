#include "loaded_editor.h"
#include "module_loader.h"
#include "run_modes.h"
#include "synth/reference_synth.h"
#include "top_window.h"

#include <chrono>
#include <cstdio>

namespace {

// How often the synthesizer idles its editor.
constexpr std::chrono::milliseconds IdlePeriod(10);
// --sweep: one step of the automation every this many idles, in eighths.
constexpr int IdlesPerSweepStep = 10;
constexpr int SweepSteps = 8;

// Beside the program, so that a run from a checkout writes into its build
// folder rather than wherever it was started.
std::string fallbackSnapshotPath() {
    return executableFolder() + "vorn-snapshot.png";
}

} // namespace

int runInWindow(const HostOptions& options, ReferenceSynth& synth) {
    // Declared first so that it goes last: the editor is deleted and the
    // module unloaded while the window the editor lived in still exists.
    std::unique_ptr<TopWindow> window;
    LoadedEditor loaded(synth);
    std::string error;
    if (!loaded.start(error)) {
        std::fprintf(stderr, "vorn-host: %s\n", error.c_str());
        return 1;
    }
    window = createTopWindow(options.title.c_str(), loaded.width(), loaded.height(), error);
    if (!window) {
        const std::string snapshot = fallbackSnapshotPath();
        std::printf("vorn-host: %s, so the editor was rendered headless into %s\n", error.c_str(),
                    snapshot.c_str());
        return snapshotEditor(loaded, synth, "", snapshot, "");
    }
    synth.openEditor(window->parentHandle());

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto limit = std::chrono::duration<double>(options.seconds);
    Clock::time_point nextIdle = start;
    int idles = 0;
    while (window->handleEvents()) {
        const Clock::time_point now = Clock::now();
        if (options.seconds > 0 && now - start >= limit) {
            break;
        }
        if (now >= nextIdle) {
            if (options.sweepParameter >= 0 && idles % IdlesPerSweepStep == 0) {
                const int step = idles / IdlesPerSweepStep % (SweepSteps + 1);
                synth.automateParameter(options.sweepParameter,
                                        static_cast<float>(step) / SweepSteps);
            }
            ++idles;
            synth.idleEditor();
            nextIdle += IdlePeriod;
            if (nextIdle < now) {
                nextIdle = now + IdlePeriod;
            }
        }
        // The whole remaining time: a wait cut short would leave the rest of
        // the period to be spun away in calls that return at once.
        const Clock::duration untilIdle = nextIdle - Clock::now();
        if (untilIdle > Clock::duration::zero()) {
            window->wait(std::chrono::duration_cast<std::chrono::microseconds>(untilIdle));
        }
    }
    synth.closeEditor();
    return 0;
}
