#include "headless_session.h"

#include "png_file.h"
#include "synth/reference_synth.h"
#include "window/headless/headless_window.h"

#include <cstdint>

HeadlessSession::HeadlessSession(ReferenceSynth& synth, int width, int height)
    : synth(synth), width(width), height(height) {
    // A parent area larger than the panel, as a host's window would be.
    initHeadlessParent(parent, width + 200, height + 200);
}

HeadlessSession::~HeadlessSession() {
    if (parent.window)
        synth.closeEditor();
}

void HeadlessSession::open() {
    synth.openEditor(&parent);
}

bool HeadlessSession::run(const std::vector<ScriptStep>& steps, std::string& error) {
    for (const ScriptStep& step : steps) {
        const std::string where = "line " + std::to_string(step.line) + ": ";
        switch (step.action) {
        case ActGesture:
            if (!gesture(step, error)) {
                error = where + error;
                return false;
            }
            break;
        case ActMove: {
            HeadlessWindow* window = parent.window;
            if (!window) {
                error = where + "the editor is closed";
                return false;
            }
            int screen[4] = {};
            window->getScreenRect(screen);
            HeadlessInput input = window->input();
            input.cursorX = screen[0] + step.at.x;
            input.cursorY = screen[1] + step.at.y;
            window->setInput(input);
            PointPayload point = {step.at.x, step.at.y};
            window->inject(EvMouseMove, &point);
            break;
        }
        case ActWait:
            for (int i = 0; i < step.number; ++i)
                synth.idleEditor();
            break;
        case ActAutomate:
            synth.automateParameter(step.number, step.value);
            break;
        case ActProgram:
            synth.hostSelectProgram(step.number);
            break;
        case ActNoteOn:
            synth.noteOn(step.number);
            sounding.push_back(step.number);
            break;
        case ActNoteOff:
            synth.noteOff(step.number);
            std::erase(sounding, step.number);
            break;
        case ActVoices:
            if (!setVoices(step.number, error)) {
                error = where + error;
                return false;
            }
            break;
        case ActOpen:
            open();
            break;
        case ActClose:
            synth.closeEditor();
            break;
        case ActSnapshot:
            // The host would have idled in the meantime.
            synth.idleEditor();
            if (!writeScreen(step.text, error)) {
                error = where + error;
                return false;
            }
            break;
        }
    }
    return true;
}

// One press and everything up to its release as a single timeline, because
// a control that takes the press only returns once it sees the button up.
bool HeadlessSession::gesture(const ScriptStep& step, std::string& error) {
    HeadlessWindow* window = parent.window;
    if (!window) {
        error = "the editor is closed";
        return false;
    }
    int screen[4] = {};
    window->getScreenRect(screen);
    auto stateAt = [&](const ScriptPoint& p, bool down) {
        HeadlessInput input = {};
        input.keys.ctrl = step.ctrl;
        input.keys.shift = step.shift;
        input.keys.alt = step.alt;
        (step.rightButton ? input.keys.rightButton : input.keys.leftButton) = down;
        input.cursorX = screen[0] + p.x;
        input.cursorY = screen[1] + p.y;
        return input;
    };
    std::vector<HeadlessInput> timeline;
    for (std::size_t i = 1; i < step.held.size(); ++i)
        timeline.push_back(stateAt(step.held[i], true));
    const HeadlessInput released = stateAt(step.held.back(), false);
    timeline.push_back(released);

    window->setInput(stateAt(step.at, true));
    window->setTimeline(timeline.data(), static_cast<int>(timeline.size()));
    const std::uint32_t code = step.doubleClick ? (step.rightButton ? EvRightDouble : EvLeftDouble)
                                                : (step.rightButton ? EvRightDown : EvLeftDown);
    PointPayload point = {step.at.x, step.at.y};
    window->inject(code, &point);

    // What the press did not consume is over: the button is up now.
    if (HeadlessWindow* after = parent.window) {
        after->setTimeline(nullptr, 0);
        after->setInput(released);
    }
    return true;
}

bool HeadlessSession::setVoices(int count, std::string& error) {
    for (int note : sounding)
        synth.noteOff(note);
    sounding.clear();
    for (int note = 60; note < 128 && synth.engine().voices().voiceCount() < count; ++note) {
        synth.noteOn(note);
        sounding.push_back(note);
    }
    if (synth.engine().voices().voiceCount() != count) {
        error = "the synthesizer's settings give " +
                std::to_string(synth.engine().voices().voiceCount()) + " voices, not " +
                std::to_string(count);
        return false;
    }
    return true;
}

bool HeadlessSession::writeScreen(const std::string& path, std::string& error) {
    HeadlessWindow* window = parent.window;
    if (!window) {
        error = "the editor is closed, there is no screen to write";
        return false;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    if (!window->readScreen(pixels.data(), width, height)) {
        error = "the editor's window has no screen of " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    return writePngFile(path, pixels.data(), width, height, error);
}
