// The music host's side of a real-window run, on the main thread: the host
// window's events, the editor's idle every 10 ms, and the synthesizer's
// actions that the driving thread asks for, run between two idles.
#pragma once

#include "synth/reference_synth.h"
#include "top_window.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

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

class Host {
  public:
    Host(ReferenceSynth& synth, TopWindow& window) : synth(synth), window(window) {}

    // Until stop is set.
    void run(const std::atomic<bool>& stop);

    // Has the main thread run action between its idles and waits for it;
    // false, with the action dropped, if it was not run within deadline.
    bool call(std::function<void()> action, std::chrono::milliseconds deadline);

    // Idles completed so far. While a press is tracked none completes: the
    // loop runs inside one idle (X11) or one message (Win32).
    std::atomic<long> idles = 0;

  private:
    void runAsked();

    ReferenceSynth& synth;
    TopWindow& window;
    std::mutex lock;
    std::condition_variable done;
    std::function<void()> asked;
};
