// A view that writes every call it receives into a shared log, and can be
// told to take presses, double clicks and moves or to run a hook inside a
// press, a double click, a move or an update (updates are not logged).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "widgets/view.h"

struct ProbeLog {
    std::vector<std::string> calls;
    void add(const std::string& name, const char* what) { calls.push_back(name + " " + what); }
    std::string joined() const {
        std::string all;
        for (const std::string& call : calls) {
            all += (all.empty() ? "" : ", ") + call;
        }
        return all;
    }
};

class ProbeView : public View {
  public:
    ProbeView(std::string name, Rect r, ProbeLog* log) : View(&r, nullptr, nullptr), name(std::move(name)), log(log) {}
    ~ProbeView() override { log->add(name, "destroyed"); }

    void draw(ViewContext* ctx) override {
        log->add(name, "draw");
        View::draw(ctx);
    }
    bool mouseDown(ViewContext* ctx, const PointPayload* pt) override {
        log->add(name, "press");
        if (onPress) {
            onPress(this);
        }
        return View::mouseDown(ctx, pt) || takesPress;
    }
    bool doubleClick(ViewContext* ctx, const PointPayload* pt, bool right) override {
        log->add(name, right ? "right double" : "double");
        if (onDouble) {
            onDouble(this);
        }
        return View::doubleClick(ctx, pt, right) || takesDouble;
    }
    bool mouseMove(ViewContext* ctx, const PointPayload* pt) override {
        log->add(name, "move");
        if (onMove) {
            onMove(this);
        }
        return View::mouseMove(ctx, pt) || takesMove;
    }
    void update() override {
        if (onUpdate) {
            onUpdate(this);
        }
        View::update();
    }
    void focusGained(ViewContext* ctx) override {
        log->add(name, "gained");
        View::focusGained(ctx);
    }
    void focusLost(ViewContext* ctx) override {
        log->add(name, "lost");
        View::focusLost(ctx);
    }

    std::string name;
    ProbeLog* log;
    bool takesPress = false;
    bool takesDouble = false;
    bool takesMove = false;
    std::function<void(ProbeView*)> onPress;
    std::function<void(ProbeView*)> onDouble;
    std::function<void(ProbeView*)> onMove;
    std::function<void(ProbeView*)> onUpdate;
};

// A canvas that only remembers what it was asked to present.
class PresentLog : public Canvas {
  public:
    void present(int x0, int y0, int x1, int y1) override { presents.push_back({x0, y0, x1, y1}); }
    std::vector<Rect> presents; // inclusive corners, as given
};

inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
