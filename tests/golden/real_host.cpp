/*
 * Runs the host window's event loop and hands it work from another thread through one slot, asked,
 * guarded by lock. call() fills the slot and sleeps on done, and the loop empties it in runAsked()
 * once per turn. The slot holds a single action, so one thread at a time may call.
 */
#include "real_host.h"

#include <algorithm>

namespace {

using Clock = std::chrono::steady_clock;

// As often as vorn-host idles its editor.
constexpr std::chrono::milliseconds idlePeriod(10);

} // namespace

void Host::run(const std::atomic<bool>& stop) {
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
        const auto untilIdle = std::chrono::duration_cast<std::chrono::microseconds>(nextIdle - Clock::now());
        window.wait(std::max(untilIdle, std::chrono::microseconds(0)));
    }
}

bool Host::call(std::function<void()> action, std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> hold(lock);
    asked = std::move(action);
    if (done.wait_for(hold, deadline, [&] { return !asked; })) {
        return true;
    }
    asked = nullptr;
    return false;
}

void Host::runAsked() {
    // The action runs under lock, so a call() whose deadline passes meanwhile wakes to an empty
    // slot and returns true; false means the action never started.
    std::lock_guard<std::mutex> hold(lock);
    if (asked) {
        asked();
        asked = nullptr;
        done.notify_all();
    }
}
