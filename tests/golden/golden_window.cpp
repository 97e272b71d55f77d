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
#include "real_window.h"
#include "script.h"
#include "synth/reference_synth.h"
#include "top_window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Frame = std::vector<std::uint32_t>;

constexpr std::chrono::milliseconds idlePeriod(10);
// How long a step may take to show its result; a real run needs well under
// a second.
constexpr std::chrono::seconds stepDeadline(10);

// The reference synthesizer, counting the passes of the editor's tracking
// loops: each pass lets the synthesizer idle.
class CountingSynth : public ReferenceSynth {
  public:
    using ReferenceSynth::ReferenceSynth;
    void synthIdle() override {
        ReferenceSynth::synthIdle();
        passes += 1;
    }
    std::atomic<long> passes = 0;
};

// The host's side on the main thread: the window's events, the editor's idle
// every 10 ms, and the synthesizer's actions the driving thread asks for.
class Host {
  public:
    Host(ReferenceSynth& synth, TopWindow& window) : synth(synth), window(window) {}

    void run(const std::atomic<bool>& stop) {
        Clock::time_point nextIdle = Clock::now();
        while (!stop) {
            window.handleEvents();
            runAsked();
            const Clock::time_point now = Clock::now();
            if (now >= nextIdle) {
                synth.idleEditor();
                idles += 1;
                nextIdle = now + idlePeriod;
            }
            const auto untilIdle =
                std::chrono::duration_cast<std::chrono::microseconds>(nextIdle - Clock::now());
            window.wait(std::max(untilIdle, std::chrono::microseconds(0)));
        }
    }

    // Has the main thread run action between its idles; false if it did not
    // get round to it in time.
    bool call(std::function<void()> action) {
        std::unique_lock<std::mutex> hold(lock);
        asked = std::move(action);
        return done.wait_for(hold, stepDeadline, [&] { return !asked; });
    }

    // Idles completed so far. While a press is tracked none completes: the
    // loop runs inside one idle (X11) or one message (Win32).
    std::atomic<long> idles = 0;

  private:
    void runAsked() {
        std::lock_guard<std::mutex> hold(lock);
        if (asked) {
            asked();
            asked = nullptr;
            done.notify_all();
        }
    }

    ReferenceSynth& synth;
    TopWindow& window;
    std::mutex lock;
    std::condition_variable done;
    std::function<void()> asked;
};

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
bool headlessFrames(ReferenceSynth& synth, LoadedEditor& loaded,
                    const std::vector<ScriptStep>& steps, std::vector<Frame>& frames,
                    std::string& error) {
    HeadlessSession session(synth, loaded.width(), loaded.height());
    session.open();
    auto capture = [&] {
        synth.idleEditor();
        frames.emplace_back();
        return session.readScreen(frames.back(), error);
    };
    if (!capture())
        return false;
    for (const ScriptStep& step : steps)
        if (!session.run({step}, error) || !capture())
            return false;
    return true;
}

int differingPixels(const Frame& a, const Frame& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return count;
}

// The driving thread: xdotool for the input, the window read back for the
// results, the host's counters for where the editor is.
class Driver {
  public:
    Driver(Host& host, CountingSynth& synth, RealWindow& window, int width, int height)
        : host(host), synth(synth), window(window), width(width), height(height),
          shown(static_cast<std::size_t>(width) * height) {}

    bool run(const std::vector<ScriptStep>& steps, const std::vector<Frame>& frames) {
        if (!until("the editor's window to appear", [&] { return window.find(); }))
            return false;
        window.origin(originX, originY);
        int screenWidth = 0;
        int screenHeight = 0;
        window.screenSize(screenWidth, screenHeight);
        if (originX < 0 || originY < 0 || originX + width > screenWidth ||
            originY + height > screenHeight)
            return fail("the editor's window at " + std::to_string(originX) + ", " +
                        std::to_string(originY) + " is not wholly on the screen");
        // Away from the window, so that nothing under the pointer reacts
        // before the script moves it.
        if (!movePointer(screenWidth - 1, screenHeight - 1) ||
            !shows(frames[0], "the opened panel"))
            return false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::string where = "line " + std::to_string(steps[i].line);
            if (!perform(steps[i], where) || !shows(frames[i + 1], "the picture after " + where))
                return false;
        }
        return true;
    }

    const Frame& lastShown() const { return shown; }
    const Frame* missed() const { return expected; }
    const std::string& failure() const { return problem; }

  private:
    bool perform(const ScriptStep& step, const std::string& where) {
        switch (step.action) {
        case ActMove:
            return moveTo(step.at) && settle();
        case ActGesture:
            return gesture(step, where);
        case ActWait: {
            const long from = host.idles;
            return until(std::to_string(step.number) + " idles",
                         [&] { return host.idles >= from + step.number; });
        }
        case ActAutomate:
            return host.call([&] { synth.automateParameter(step.number, step.value); }) ||
                   fail(where + ": the host did not automate in time");
        case ActProgram:
            return host.call([&] { synth.hostSelectProgram(step.number); }) ||
                   fail(where + ": the host did not select the program in time");
        default:
            return fail(where + ": a real window replays moves, left-button gestures without "
                                "keys, waits, automation and program changes only");
        }
    }

    // The press, each pass it is held and the release, each sent once the
    // editor has taken the one before: a pass of the tracking loop has seen
    // it, or, for a press nothing takes, two idles have gone by.
    bool gesture(const ScriptStep& step, const std::string& where) {
        auto keyed = [](const ScriptPass& pass) {
            return pass.keys.ctrl || pass.keys.shift || pass.keys.alt;
        };
        bool anyKeys = keyed(step.release);
        for (const ScriptPass& pass : step.held)
            anyKeys = anyKeys || keyed(pass);
        if (step.doubleClick || step.rightButton || anyKeys)
            return fail(where + ": a real window replays left-button gestures without keys only");

        if (!moveTo(step.held.front().at))
            return false;
        const long idlesBefore = host.idles;
        const long passesBefore = synth.passes;
        if (!tool("mousedown 1") || !until("the press to be taken", [&] {
                return synth.passes > passesBefore || host.idles >= idlesBefore + 2;
            }))
            return false;
        // Inside a tracking loop no idle completes; one that does means the
        // loop is over (or never began).
        const long idlesInLoop = host.idles;
        auto passes = [&](long count) {
            const long target = synth.passes + count;
            return until("passes of the tracking loop",
                         [&] { return synth.passes >= target || host.idles > idlesInLoop; });
        };
        ScriptPoint at = step.held.front().at;
        for (std::size_t i = 1; i < step.held.size(); ++i) {
            const ScriptPoint next = step.held[i].at;
            if ((next.x != at.x || next.y != at.y) && !moveTo(next))
                return false;
            at = next;
            if (!passes(1))
                return false;
        }
        if ((step.release.at.x != at.x || step.release.at.y != at.y) && !moveTo(step.release.at))
            return false;
        return tool("mouseup 1") && settle();
    }

    // Two idles after now: the second began after the input had been sent
    // and ends only after any loop the input started.
    bool settle() {
        const long from = host.idles;
        return until("the editor to idle", [&] { return host.idles >= from + 2; });
    }

    bool moveTo(ScriptPoint at) { return movePointer(originX + at.x, originY + at.y); }

    // xdotool's moves reach the server as queued input, so this waits until
    // the server has the pointer there.
    bool movePointer(int x, int y) {
        if (!tool("mousemove " + std::to_string(x) + " " + std::to_string(y)))
            return false;
        return until("the pointer at " + std::to_string(x) + ", " + std::to_string(y), [&] {
            int seenX = -1;
            int seenY = -1;
            window.pointer(seenX, seenY);
            return seenX == x && seenY == y;
        });
    }

    // Waits until the window shows frame, then for one more idle, so that
    // whatever brought the picture is over before the next step.
    bool shows(const Frame& frame, const std::string& what) {
        const Clock::time_point end = Clock::now() + stepDeadline;
        int differing = -1;
        for (;;) {
            if (window.read(shown.data(), width, height)) {
                differing = differingPixels(shown, frame);
                if (differing == 0)
                    break;
            }
            if (Clock::now() > end) {
                expected = &frame;
                return fail("the window did not show " + what + " within " +
                            std::to_string(stepDeadline.count()) + " s: " +
                            (differing < 0 ? std::string("it could not be read")
                                           : std::to_string(differing) + " pixels differ"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const long from = host.idles;
        return until("an idle after the picture", [&] { return host.idles > from; });
    }

    bool until(const std::string& what, const std::function<bool()>& done) {
        const Clock::time_point end = Clock::now() + stepDeadline;
        while (!done()) {
            if (Clock::now() > end)
                return fail("waited " + std::to_string(stepDeadline.count()) + " s in vain for " +
                            what);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool tool(const std::string& arguments) {
        return xdotool(arguments) || fail("xdotool " + arguments + " failed");
    }

    bool fail(const std::string& what) {
        if (problem.empty())
            problem = what;
        return false;
    }

    Host& host;
    CountingSynth& synth;
    RealWindow& window;
    int width;
    int height;
    int originX = 0;
    int originY = 0;
    Frame shown;
    const Frame* expected = nullptr;
    std::string problem;
};

std::string withoutExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    return dot != std::string::npos && (slash == std::string::npos || dot > slash)
               ? path.substr(0, dot)
               : path;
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
    if (!parseOptions(argc - 2, argv + 2, options, error) ||
        !readScript(scriptPath, steps, error)) {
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
    top = createTopWindow(("golden_window " + scriptPath).c_str(), loaded.width(), loaded.height(),
                          error);
    if (!top || !synth.openEditor(top->parentHandle())) {
        std::fprintf(stderr, "golden_window: no window: %s\n", error.c_str());
        return 2;
    }
    Host host(synth, *top);
    std::unique_ptr<RealWindow> real = openRealWindow(top->parentHandle());
    Driver driver(host, synth, *real, loaded.width(), loaded.height());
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
    if (passed)
        return 0;
    std::fprintf(stderr, "golden_window: %s, %s; the window's picture is in %s\n",
                 scriptPath.c_str(), driver.failure().c_str(), outPath.c_str());
    if (const Frame* missed = driver.missed()) {
        const std::string expectedPath = withoutExtension(outPath) + "-expected.png";
        if (writePngFile(expectedPath, missed->data(), loaded.width(), loaded.height(), error))
            std::fprintf(stderr, "golden_window: the headless screen at that point is in %s\n",
                         expectedPath.c_str());
    }
    return 1;
}
