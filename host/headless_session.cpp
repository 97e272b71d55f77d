/*
 * Drives the synthesizer and its editor from a parsed script, with a headless parent standing in
 * for the host's window. Each step goes either to the synth directly (notes, automation, programs,
 * idles) or, for gestures and moves, to the headless window published in parent.window, which is
 * null while the editor is closed. The rectangles that window records as presented are handed to
 * the synth's log through a callback installed by the constructor. Snapshots and view dumps go to
 * files, and the first step that fails ends the run with a message naming its script line.
 */
#include "headless_session.h"

#include "gesture_replay.h"
#include "png_file.h"
#include "synth/parameter_table.h"
#include "synth/reference_synth.h"
#include "window/headless/headless_window.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* closedMessage =
    "the editor is closed here, so nothing takes the input; an open line opens it again";

std::string voicesText(int count) {
    return std::to_string(count) + (count == 1 ? " voice" : " voices");
}

// Collects the lines of the view dump, each ended by a newline.
void appendLine(void* context, const char* text, std::int32_t length) {
    // context is the string writeViews passes along; the explicit length means text need not end
    // in a zero byte.
    auto* out = static_cast<std::string*>(context);
    out->append(text, static_cast<std::size_t>(length));
    *out += '\n';
}

} // namespace

HeadlessSession::HeadlessSession(ReferenceSynth& synth, int width, int height)
    : synth(synth), width(width), height(height) {
    // A parent area larger than the panel, as a host's window would be.
    initHeadlessParent(parent, width + 200, height + 200);
    // The callback captures this, so it must not outlive the session; the destructor replaces it
    // with an empty one.
    synth.setLogSource([this](std::vector<std::string>& out) { takePresents(out); });
}

HeadlessSession::~HeadlessSession() {
    // Closed while parent still exists, because openEditor was given its address.
    if (parent.window) {
        synth.closeEditor();
    }
    synth.takeLogSource();
    synth.setLogSource({});
}

// Turns the recorded rectangles into log lines, oldest index first. A present of the corners (0,
// 0) to (679, 419) reads "present(0, 0, 680, 420)".
void HeadlessSession::takePresents(std::vector<std::string>& out) {
    HeadlessWindow* window = parent.window;
    if (!window) {
        return;
    }
    const int count = window->presentedCount();
    for (int i = 0; i < count; ++i) {
        // Inclusive corners as recorded; the line gives right and bottom one past.
        const PresentedRect r = window->presented(i);
        out.push_back("screen: present(" + std::to_string(r.x0) + ", " + std::to_string(r.y0) +
                      ", " + std::to_string(r.x1 + 1) + ", " + std::to_string(r.y1 + 1) + ")");
    }
    // Without this the next call would report the same rectangles again.
    window->clearPresented();
}

void HeadlessSession::open() {
    synth.openEditor(&parent);
}

// Steps already played are not undone when a later one fails.
bool HeadlessSession::run(const std::vector<ScriptStep>& steps, std::string& error) {
    for (const ScriptStep& step : steps) {
        const std::string where = "line " + std::to_string(step.line) + ": ";
        switch (step.action) {
        case ActGesture:
            if (!replayGesture(parent, step)) {
                error = where + closedMessage;
                return false;
            }
            break;
        case ActMove: {
            // Fetched anew for each step, since an earlier gesture or close step may have taken
            // the window away.
            HeadlessWindow* window = parent.window;
            if (!window) {
                error = where + closedMessage;
                return false;
            }
            int screen[4] = {};
            window->getScreenRect(screen);
            // Starts from the current input so that held buttons and keys survive the move. The
            // cursor is in screen coordinates, the event's point in the window's: with the window
            // at (100, 50), a move to (10, 20) sets the cursor to (110, 70) but sends (10, 20).
            HeadlessInput input = window->input();
            input.cursorX = screen[0] + step.at.x;
            input.cursorY = screen[1] + step.at.y;
            window->setInput(input);
            PointPayload point = {step.at.x, step.at.y};
            window->inject(EvMouseMove, &point);
            break;
        }
        case ActWait:
            for (int i = 0; i < step.number; ++i) {
                synth.idleEditor();
            }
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
            // Removes every entry for this note, so a note started twice is forgotten after one
            // note-off.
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
        case ActForce:
            synth.forceResult(step.number, step.forced);
            break;
        case ActSnapshot:
            // The host would have idled in the meantime. What that idle
            // drew belongs to the picture, so the log line follows it.
            synth.idleEditor();
            synth.logHostStep("snapshot", step.text);
            if (!writeScreen(step.text, error)) {
                error = where + error;
                return false;
            }
            break;
        case ActViews:
            // No idle: the tree as the script left it, dirty views included.
            synth.logHostStep("views", step.text);
            if (!writeViews(step.text, error)) {
                error = where + error;
                return false;
            }
            break;
        case ActMark:
            synth.logHostStep("mark", step.text);
            break;
        }
    }
    return true;
}

// Releases the notes the script holds, then adds notes from 60 upwards until the engine reports at
// least count voices. A note may take several voices: at two per note, asking for 3 goes 0, 2, 4
// and fails by overshooting. Notes started by a failed attempt stay in sounding, so a later call
// releases them.
bool HeadlessSession::setVoices(int count, std::string& error) {
    for (int note : sounding) {
        synth.noteOff(note);
    }
    sounding.clear();
    const VoiceActivity& voices = synth.engine().voices();
    for (int note = 60; note <= scriptMaxNote && voices.voiceCount() < count; ++note) {
        synth.noteOn(note);
        sounding.push_back(note);
    }
    if (voices.voiceCount() == count) {
        return true;
    }
    const SynthEngine& engine = synth.engine();
    const std::string mode = "voice mode " + engine.displayText(VoiceModeParameter) + ", unison " +
                             engine.displayText(UnisonVoicesParameter);
    // Too few voices means the notes up to scriptMaxNote ran out first; otherwise the count was
    // passed.
    if (voices.voiceCount() < count) {
        error = "voices " + std::to_string(count) + ": the synthesizer sounds at most " +
                voicesText(voices.voiceCount()) + " now (" + mode +
                "); raise the voice mode first, e.g. automate " +
                std::to_string(VoiceModeParameter) + " 1 for poly 32";
    } else {
        error = "voices " + std::to_string(count) + ": every note takes " +
                engine.displayText(UnisonVoicesParameter) + " (" + mode +
                "), so the count cannot be " + std::to_string(count) +
                "; change the unison voices (parameter " + std::to_string(UnisonVoicesParameter) +
                ") first";
    }
    return false;
}

bool HeadlessSession::readScreen(std::vector<std::uint32_t>& pixels, std::string& error) {
    HeadlessWindow* window = parent.window;
    if (!window) {
        error = "the editor is closed here, so there is no screen to write";
        return false;
    }
    // Widened before multiplying, so the product is not computed in int.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (!window->readScreen(pixels.data(), width, height)) {
        error = "the editor's window has no screen of " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    return true;
}

bool HeadlessSession::writeScreen(const std::string& path, std::string& error) {
    std::vector<std::uint32_t> pixels;
    // A failed read stops here, before any file is written.
    return readScreen(pixels, error) && writePngFile(path, pixels.data(), width, height, error);
}

bool HeadlessSession::writeViews(const std::string& path, std::string& error) {
    std::string lines;
    // The whole dump is collected before the file is opened, so a failure here leaves an existing
    // file untouched.
    if (!parent.window || !parent.dumpViews || parent.dumpViews(&parent, appendLine, &lines) < 0) {
        error = "the editor is closed here, so there is no view tree to write";
        return false;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(lines.data(), 1, lines.size(), out) == lines.size();
    // Closing flushes buffered data, so a full disk may show up only now; the file is closed even
    // after a short write.
    if (out && std::fclose(out) != 0) {
        ok = false;
    }
    if (!ok) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
    }
    return ok;
}
