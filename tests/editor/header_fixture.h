// The editor opened on a headless window in front of the reference
// synthesizer, whose program folder and wave file are a test folder of
// their own, with the pointer moved and pressed as a user would: a press
// blocks inside the control that takes it, one scripted input state per pass
// of its tracking loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/synth_editor.h"
#include "host/temp_folder.h"
#include "synth/reference_synth.h"
#include "widgets/control.h"
#include "widgets/label.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

using Lines = std::vector<std::string>;

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// Stands between a control and its listener and marks in the call log where
// the listener's own calls begin and end.
struct ListenerSpy final : ControlListener {
    ListenerSpy(ControlListener* real, const ReferenceSynth& synth) : real(real), synth(synth) {}
    void valueChanged(ViewContext* ctx, Control* control) override {
        begin = synth.callLog().lines().size();
        real->valueChanged(ctx, control);
        end = synth.callLog().lines().size();
        ++calls;
    }
    // The listener's calls into the synthesizer, without the synthesizer's
    // echo: the values it tells the editor, and the value texts and step
    // counts the editor reads for them.
    Lines synthCalls() const {
        Lines out;
        const Lines& lines = synth.callLog().lines();
        for (std::size_t i = begin; i < end && i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.rfind("editor: ", 0) == 0 || line.rfind("readParameterDisplay(", 0) == 0 ||
                line.rfind("readParameterProperties(", 0) == 0) {
                continue;
            }
            out.push_back(line);
        }
        return out;
    }

    ControlListener* real;
    const ReferenceSynth& synth;
    std::size_t begin = 0;
    std::size_t end = 0;
    int calls = 0;
};

class HeaderFixture {
  public:
    // prepare may write files into the folder and change the settings before
    // the synthesizer is made.
    explicit HeaderFixture(const std::function<void(TempFolder&, SynthSettings&)>& prepare = {},
                           const std::function<std::unique_ptr<ReferenceSynth>(SynthSettings)>& make = {}) {
        SynthSettings settings;
        settings.programFolder = folder.path;
        settings.waveFile = folder / "sample.wav";
        if (prepare) {
            prepare(folder, settings);
        }
        synth = make ? make(settings) : std::make_unique<ReferenceSynth>(settings);
        editor = new SynthEditor(synth.get());
        initHeadlessParent(parent, 880, 620);
        synth->openEditor(&parent);
        synth->idleEditor();
    }
    ~HeaderFixture() {
        synth->closeEditor();
        synth->deleteEditor();
    }
    HeaderFixture(const HeaderFixture&) = delete;
    HeaderFixture& operator=(const HeaderFixture&) = delete;

    HeadlessWindow* window() const { return parent.window; }

    // Press at (x, y) in the window, then move through `path` one tracking
    // pass per point and release at its last point.
    void press(int x, int y, const std::vector<std::pair<int, int>>& path = {}) {
        HeadlessWindow* w = window();
        ASSERT_NE(w, nullptr);
        int screen[4] = {};
        w->getScreenRect(screen);
        auto at = [&](int px, int py, bool down) {
            HeadlessInput input = {};
            input.keys.leftButton = down;
            input.cursorX = screen[0] + px;
            input.cursorY = screen[1] + py;
            return input;
        };
        std::vector<HeadlessInput> timeline;
        for (const auto& [px, py] : path) {
            timeline.push_back(at(px, py, true));
        }
        const auto last = path.empty() ? std::pair<int, int>{x, y} : path.back();
        const HeadlessInput released = at(last.first, last.second, false);
        timeline.push_back(released);
        w->setInput(at(x, y, true));
        w->setTimeline(timeline.data(), static_cast<int>(timeline.size()));
        PointPayload point = {x, y};
        w->inject(EvLeftDown, &point);
        if (HeadlessWindow* after = window()) {
            after->setTimeline(nullptr, 0);
            after->setInput(released);
        }
    }
    void click(int x, int y) { press(x, y); }
    void clickCentre(const View* view) {
        click((view->bounds.left + view->bounds.right) / 2, (view->bounds.top + view->bounds.bottom) / 2);
    }

    // The control under the command listener with this tag.
    Control* commandControl(int tag) const { return findControl(editor->rootView, &editor->commandListener, tag); }

    static std::string text(const Label* label) { return label && label->text ? label->text : ""; }
    std::string line1() const { return text(editor->infoLine1); }
    std::string line2() const { return text(editor->infoLine2); }

    TempFolder folder;
    std::unique_ptr<ReferenceSynth> synth;
    SynthEditor* editor = nullptr;
    HeadlessParent parent;

  private:
    static Control* findControl(View* view, const ControlListener* listener, int tag) {
        for (View::ChildLink* link = view->children.next; link; link = link->next) {
            if (auto* control = dynamic_cast<Control*>(link->child);
                control && control->listener == listener && control->tag == tag) {
                return control;
            }
            if (Control* found = findControl(link->child, listener, tag)) {
                return found;
            }
        }
        return nullptr;
    }
};
