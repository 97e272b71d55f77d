// A screen reader's view of the editor, from another process: finds the
// reference host's window, takes the editor's client object as assistive
// technology does (AccessibleObjectFromWindow), walks its children and
// checks them against the panel's own tables, which it builds in-process
// on a headless window over an equal reference synthesizer.
//
//   accessible_client walk TITLE HOST_LOG PLUS_REFERENCE_LOG DUMP
//       children, pages, "+", a knob's value, hit testing and navigation;
//       the oscillator page's dump goes to DUMP
//   accessible_client events TITLE INDEX
//       the host automates INDEX (vorn-host --sweep): the value changes
//       reach a WinEvent hook
//
// Every wait has a deadline of 10 s. Exit status 0 when every check held.
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/synth_editor.h"
#include "synth/reference_synth.h"
#include "widgets/toggle_button.h"
#include "window/headless/headless_parent.h"

namespace {

int failures = 0;

void check(bool holds, const std::string& what) {
    if (!holds) {
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
        ++failures;
    }
}

// Pumps this thread's messages (the hook's calls arrive through them) until
// ready says yes or 10 s have passed.
bool waitFor(const std::function<bool()>& ready) {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        if (ready()) {
            return true;
        }
        if (GetTickCount64() >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string narrow(BSTR text) {
    if (!text) {
        return "";
    }
    char buffer[512] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    SysFreeString(text);
    return buffer;
}

VARIANT child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

struct Node {
    LONG id = 0;
    LONG role = 0;
    std::string name;
    std::string value;
    LONG state = 0;
    LONG x = 0, y = 0, w = 0, h = 0;
};

Node describe(IAccessible* panel, LONG id) {
    Node node;
    node.id = id;
    const VARIANT c = child(id);
    VARIANT v;
    VariantInit(&v);
    if (panel->get_accRole(c, &v) == S_OK && v.vt == VT_I4) {
        node.role = v.lVal;
    }
    VariantInit(&v);
    if (panel->get_accState(c, &v) == S_OK && v.vt == VT_I4) {
        node.state = v.lVal;
    }
    BSTR text = nullptr;
    panel->get_accName(c, &text);
    node.name = narrow(text);
    text = nullptr;
    if (panel->get_accValue(c, &text) == S_OK) {
        node.value = narrow(text);
    }
    panel->accLocation(&node.x, &node.y, &node.w, &node.h, c);
    return node;
}

std::vector<Node> walk(IAccessible* panel) {
    LONG count = 0;
    std::vector<Node> nodes;
    if (FAILED(panel->get_accChildCount(&count)) || count <= 0) {
        return nodes;
    }
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG got = 0;
    if (FAILED(AccessibleChildren(panel, 0, count, children.data(), &got))) {
        return nodes;
    }
    for (LONG i = 0; i < got; ++i) {
        check(children[i].vt == VT_I4, "every child is a simple element");
        if (children[i].vt == VT_I4) {
            nodes.push_back(describe(panel, children[i].lVal));
        }
        VariantClear(&children[i]);
    }
    return nodes;
}

const Node* findNode(const std::vector<Node>& nodes, LONG id) {
    for (const Node& node : nodes) {
        if (node.id == id) {
            return &node;
        }
    }
    return nullptr;
}

std::string roleText(LONG role) {
    char text[64] = {};
    GetRoleTextA(static_cast<DWORD>(role), text, sizeof text);
    return text;
}

std::string stateText(LONG state) {
    std::string text;
    for (LONG bit = 1; bit > 0; bit <<= 1) {
        if (!(state & bit)) {
            continue;
        }
        char name[64] = {};
        GetStateTextA(static_cast<DWORD>(bit), name, sizeof name);
        text += (text.empty() ? "" : ", ") + std::string(name);
    }
    return text.empty() ? "normal" : text;
}

std::string dumpLine(const Node& node) {
    char line[800];
    std::snprintf(line, sizeof line, "%-12s \"%s\" value \"%s\" state %s at %ld,%ld %ldx%ld",
                  roleText(node.role).c_str(), node.name.c_str(), node.value.c_str(), stateText(node.state).c_str(),
                  node.x, node.y, node.w, node.h);
    return line;
}

// The panel as built in this process: the tables say which controls a page
// shows and what kind each is; the synthesizer what they are called and worth.
struct ReferencePanel {
    ReferencePanel() : synth(defaultSynthSettings()) {
        initHeadlessParent(parent, 800, 600);
        editor = new SynthEditor(&synth);
        synth.openEditor(&parent);
    }
    ~ReferencePanel() { delete editor; }
    std::string name(int index) {
        char text[SynthTextSize] = {};
        synth.readParameterName(index, text);
        return text;
    }
    std::string display(int index) {
        char text[SynthTextSize] = {};
        synth.readParameterDisplay(index, text);
        return text;
    }
    ReferenceSynth synth;
    HeadlessParent parent;
    SynthEditor* editor = nullptr;
};

bool onView(const View* view) {
    for (; view; view = view->parent) {
        if (!view->visible) {
            return false;
        }
    }
    return true;
}

LONG expectedRole(const Control* control) {
    if (SynthEditor::isChoice(control)) {
        return ROLE_SYSTEM_COMBOBOX;
    }
    if (dynamic_cast<const ToggleButton*>(control)) {
        return ROLE_SYSTEM_CHECKBUTTON;
    }
    return ROLE_SYSTEM_SLIDER;
}

// Every parameter the page shows, once, with its name, role, display value
// and place on the screen; none of the other pages'; the tabs with the page's
// selected.
void checkPage(const std::vector<Node>& nodes, ReferencePanel& reference, int page, POINT origin) {
    const std::string on = "page " + std::to_string(page) + ": ";
    reference.editor->showPage(page);
    std::set<LONG> ids;
    for (const Node& node : nodes) {
        check(ids.insert(node.id).second, on + "child id " + std::to_string(node.id) + " twice");
    }
    for (int index = 0; index < parameterTableSize; ++index) {
        const Control* control = reference.editor->boundControl(index);
        const Node* node = findNode(nodes, 1 + index);
        const std::string what = on + "parameter " + std::to_string(index);
        if (!onView(control)) {
            check(node == nullptr, what + " is offered though its page is hidden");
            continue;
        }
        check(node != nullptr, what + " is missing");
        if (!node) {
            continue;
        }
        check(node->name == reference.name(index), what + " is named \"" + node->name + "\"");
        check(node->value == reference.display(index), what + " shows \"" + node->value + "\"");
        check(node->role == expectedRole(control), what + " has role " + roleText(node->role));
        check(node->x == origin.x + control->bounds.left && node->y == origin.y + control->bounds.top &&
                  node->w == control->bounds.right - control->bounds.left,
              what + " is not where it is drawn");
    }
    for (int tab = 0; tab < pageCount; ++tab) {
        const Node* node = findNode(nodes, 401 + tab);
        check(node && node->role == ROLE_SYSTEM_PAGETAB, on + "tab " + std::to_string(tab));
        if (node) {
            check(((node->state & STATE_SYSTEM_SELECTED) != 0) == (tab == page),
                  on + "tab " + std::to_string(tab) + " state " + stateText(node->state));
        }
    }
}

// The calls of the user's kind: each idle's questions, the synthesizer's
// idle and the lines of the editor, the host and the screen left out.
std::vector<std::string> userCalls(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool idle = line.empty() || line == "synthIdle()" || line.rfind("getProgramIndex", 0) == 0 ||
                          line.rfind("vendorCommand(CmdVoiceCount)", 0) == 0 ||
                          line.rfind("vendorCommand(CmdVoiceHighlight)", 0) == 0 || line.rfind("editor:", 0) == 0 ||
                          line.rfind("host:", 0) == 0 || line.rfind("screen:", 0) == 0;
        if (!idle) {
            kept.push_back(line);
        }
    }
    return kept;
}

std::vector<std::string> linesOf(const std::string& path, std::size_t from = 0) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (std::getline(in, line)) {
        if (at++ >= from) {
            lines.push_back(line);
        }
    }
    // A line still being written has no end yet.
    if (!lines.empty() && !in.eof()) {
        lines.pop_back();
    }
    return lines;
}

std::size_t idlesIn(const std::vector<std::string>& lines) {
    std::size_t idles = 0;
    for (const std::string& line : lines) {
        idles += line.rfind("vendorCommand(CmdVoiceCount)", 0) == 0;
    }
    return idles;
}

// After the action, the host's log gains exactly the calls wanted, and no
// more in the three idles that follow.
void checkCallsAfter(const std::string& log, std::size_t from, const std::vector<std::string>& wanted,
                     const std::string& what) {
    std::vector<std::string> seen;
    const bool arrived = waitFor([&] {
        seen = userCalls(linesOf(log, from));
        return seen == wanted;
    });
    std::string got;
    for (const std::string& line : seen) {
        got += "\n  " + line;
    }
    check(arrived, what + ": the log gained" + got);
    const std::size_t idles = idlesIn(linesOf(log, from));
    waitFor([&] { return idlesIn(linesOf(log, from)) >= idles + 3; });
    check(userCalls(linesOf(log, from)) == wanted, what + ": more calls followed");
}

IAccessible* panelOf(HWND editor) {
    IAccessible* panel = nullptr;
    waitFor([&] {
        return SUCCEEDED(AccessibleObjectFromWindow(editor, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                    reinterpret_cast<void**>(&panel))) &&
               panel;
    });
    return panel;
}

int walkMode(IAccessible* panel, HWND editor, const std::string& log, const std::string& plusLog,
             const std::string& dumpPath) {
    ReferencePanel reference;
    POINT origin = {0, 0};
    ClientToScreen(editor, &origin);

    std::vector<Node> nodes = walk(panel);
    check(nodes.size() >= 40, "the oscillator page offers " + std::to_string(nodes.size()) + " children");
    std::ofstream dump(dumpPath, std::ios::binary);
    for (const Node& node : nodes) {
        dump << dumpLine(node) << "\n";
    }
    checkPage(nodes, reference, 0, origin);

    // The tabs follow the page shown, whichever way it was shown.
    for (int page : {2, 1, 3, 0}) {
        check(panel->accDoDefaultAction(child(401 + page)) == S_OK, "the tab's action");
        const bool shown = waitFor([&] {
            const Node tab = describe(panel, 401 + page);
            return (tab.state & STATE_SYSTEM_SELECTED) != 0;
        });
        check(shown, "page " + std::to_string(page) + " never came");
        checkPage(walk(panel), reference, page, origin);
    }

    // Hit testing and the siblings' order.
    const Node plus = describe(panel, 202);
    VARIANT hit;
    VariantInit(&hit);
    check(panel->accHitTest(plus.x + plus.w / 2, plus.y + plus.h / 2, &hit) == S_OK && hit.vt == VT_I4 &&
              hit.lVal == 202,
          "a hit in the middle of \"+\"");
    VARIANT next;
    VariantInit(&next);
    nodes = walk(panel);
    check(nodes.size() > 2 && panel->accNavigate(NAVDIR_NEXT, child(nodes[0].id), &next) == S_OK && next.vt == VT_I4 &&
              next.lVal == nodes[1].id,
          "the next sibling of the first child");

    // "+" makes the calls a click on it makes.
    std::vector<std::string> byClick;
    bool afterMark = false;
    for (const std::string& line : linesOf(plusLog)) {
        if (afterMark) {
            byClick.push_back(line);
        }
        afterMark = afterMark || line.rfind("host: mark(\"plus\")", 0) == 0;
    }
    byClick = userCalls(byClick);
    check(!byClick.empty(), "the reference click on \"+\" made calls");
    std::size_t from = linesOf(log).size();
    check(panel->accDoDefaultAction(child(202)) == S_OK, "the action of \"+\"");
    checkCallsAfter(log, from, byClick, "\"+\"");

    // A value for the amp knob is the user's edit; NaN is no value.
    from = linesOf(log).size();
    BSTR quarter = SysAllocString(L"0.25");
    check(panel->put_accValue(child(1), quarter) == S_OK, "0.25 for the amp knob");
    SysFreeString(quarter);
    std::vector<std::string> changes;
    const bool sent = waitFor([&] {
        changes.clear();
        for (const std::string& line : userCalls(linesOf(log, from))) {
            if (line.rfind("changeParameter(", 0) == 0) {
                changes.push_back(line);
            }
        }
        return !changes.empty();
    });
    check(sent && changes == std::vector<std::string>{"changeParameter(0, 0.25)"},
          "the amp knob's value did not reach changeParameter(0, 0.25) once");
    from = linesOf(log).size();
    BSTR nan = SysAllocString(L"nan");
    check(panel->put_accValue(child(1), nan) == E_INVALIDARG, "NaN for the amp knob is refused");
    SysFreeString(nan);
    checkCallsAfter(log, from, {}, "NaN");
    return failures == 0 ? 0 : 1;
}

std::vector<LONG> valueChanges;
HWND watched = nullptr;

void CALLBACK noted(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG id, DWORD, DWORD) {
    if (window == watched && object == OBJID_CLIENT) {
        valueChanges.push_back(id);
    }
}

int eventsMode(IAccessible* panel, HWND host, HWND editor, int index) {
    DWORD process = 0;
    GetWindowThreadProcessId(host, &process);
    watched = editor;
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, noted, process, 0,
                                         WINEVENT_OUTOFCONTEXT);
    check(hook != nullptr, "SetWinEventHook");
    const LONG id = 1 + index;
    auto changesOf = [&] {
        std::size_t n = 0;
        for (LONG changed : valueChanges) {
            n += changed == id;
        }
        return n;
    };
    // Two changes, so that the value read between them has moved.
    // A screen reader reads the object once it listens. Under Wine that
    // also matters otherwise: a thread learns of new hooks only when it next
    // reads its queue, and the host's reads it only for input, such as this
    // call.
    LONG count = 0;
    check(panel->get_accChildCount(&count) == S_OK && count > 0, "the children once hooked");
    check(waitFor([&] { return changesOf() >= 1; }), "no value change of the automated knob");
    const std::string first = describe(panel, id).value;
    check(waitFor([&] { return changesOf() >= 3; }), "the automation's changes stopped");
    check(describe(panel, id).value != first, "the automated knob's value stayed " + first);
    if (hook) {
        UnhookWinEvent(hook);
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "walk" && argc == 6) || (mode == "events" && argc == 4))) {
        std::fprintf(stderr, "usage: accessible_client walk TITLE HOST_LOG PLUS_LOG DUMP\n"
                             "       accessible_client events TITLE INDEX\n");
        return 2;
    }
    CoInitialize(nullptr);
    HWND host = nullptr;
    HWND editor = nullptr;
    waitFor([&] {
        host = FindWindowA("vornhost", argv[2]);
        editor = host ? FindWindowExA(host, nullptr, "ktwndms32", nullptr) : nullptr;
        return editor != nullptr;
    });
    check(editor != nullptr, "the host's editor window never appeared");
    IAccessible* panel = editor ? panelOf(editor) : nullptr;
    check(panel != nullptr, "the editor window gave no accessible object");
    int status = 1;
    if (panel) {
        status = mode == "walk" ? walkMode(panel, editor, argv[3], argv[4], argv[5])
                                : eventsMode(panel, host, editor, std::atoi(argv[3]));
        panel->Release();
    }
    CoUninitialize();
    std::printf("%s: %d failed checks\n", mode.c_str(), failures);
    return status;
}
