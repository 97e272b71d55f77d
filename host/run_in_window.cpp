#include "loaded_editor.h"
#include "run_modes.h"
#include "synth/reference_synth.h"
#include "top_window.h"

#include <chrono>
#include <cstdio>

namespace {

// How often the synthesizer idles its editor.
constexpr std::chrono::milliseconds IdlePeriod(10);

constexpr const char* FallbackSnapshot = "vorn-snapshot.png";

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
        std::printf("vorn-host: %s, so the editor was rendered headless into %s\n", error.c_str(),
                    FallbackSnapshot);
        return snapshotEditor(loaded, synth, "", FallbackSnapshot);
    }
    synth.openEditor(window->parentHandle());

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto limit = std::chrono::duration<double>(options.seconds);
    Clock::time_point nextIdle = start;
    while (window->handleEvents()) {
        const Clock::time_point now = Clock::now();
        if (options.seconds > 0 && now - start >= limit)
            break;
        if (now >= nextIdle) {
            synth.idleEditor();
            nextIdle += IdlePeriod;
            if (nextIdle < now)
                nextIdle = now + IdlePeriod;
        }
        const auto untilIdle =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextIdle - Clock::now());
        window->wait(untilIdle.count() > 0 ? static_cast<int>(untilIdle.count()) : 0);
    }
    synth.closeEditor();
    return 0;
}
