#include "widgets/view_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "pixels/color.h"
#include "widgets/view.h"
#include "window/headless/headless_window.h"

namespace {

// Builds one JSON object, the keys in the order they are added.
class JsonLine {
  public:
    JsonLine() : text("{") {}

    void integer(const char* name, long long value) {
        key(name);
        text += std::to_string(value);
    }
    void flag(const char* name, bool value) {
        key(name);
        text += value ? "true" : "false";
    }
    void real(const char* name, float value) {
        key(name);
        appendFloat(value);
    }
    void color(const char* name, Color value) {
        key(name);
        char digits[16];
        std::snprintf(digits, sizeof digits, "\"0x%08X\"", static_cast<unsigned>(value));
        text += digits;
    }
    // A JSON string, or null for a null text.
    void string(const char* name, const char* value) {
        key(name);
        appendString(value);
    }
    void bounds(const char* name, const Rect& r) {
        key(name);
        text += "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
    }

    std::string finish() { return text + "}"; }

  private:
    void key(const char* name) {
        if (text.size() > 1)
            text += ',';
        appendString(name);
        text += ':';
    }

    // Nine significant digits tell every two floats apart. JSON has no
    // number for NaN and the infinities, so they are strings.
    void appendFloat(float value) {
        if (std::isnan(value)) {
            text += "\"NaN\"";
            return;
        }
        if (std::isinf(value)) {
            text += value < 0 ? "\"-Infinity\"" : "\"Infinity\"";
            return;
        }
        char digits[32];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 9);
        text.append(digits, end.ptr);
    }

    // Bytes outside printable ASCII become \u00XX: the panel's texts are
    // bytes in the fonts' own encoding, not UTF-8, and this keeps each of
    // them, and the line valid JSON.
    void appendString(const char* value) {
        if (!value) {
            text += "null";
            return;
        }
        text += '"';
        for (const char* p = value; *p; ++p) {
            const auto byte = static_cast<unsigned char>(*p);
            if (byte == '"' || byte == '\\') {
                text += '\\';
                text += static_cast<char>(byte);
            } else if (byte < 0x20 || byte >= 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04X", byte);
                text += escape;
            } else {
                text += static_cast<char>(byte);
            }
        }
        text += '"';
    }

    std::string text;
};

void dumpView(const View& view, int depth, const char* role, std::vector<std::string>& lines) {
    JsonLine line;
    line.integer("depth", depth);
    line.string("role", role);
    line.string("class", "View");
    line.bounds("bounds", view.bounds);
    line.flag("visible", view.visible);
    line.flag("focused", view.focused);
    line.flag("dirty", view.dirty);
    lines.push_back(line.finish());

    if (view.backdropView)
        dumpView(*view.backdropView, depth + 1, "backdrop", lines);
    // The list runs newest first; the dump follows the drawing order.
    std::vector<const View*> children;
    for (const View::ChildLink* link = view.children.next; link; link = link->next)
        children.push_back(link->child);
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        dumpView(**child, depth + 1, "child", lines);
}

} // namespace

std::vector<std::string> dumpViewTree(const View& top) {
    std::vector<std::string> lines;
    dumpView(top, 0, "root", lines);
    return lines;
}

std::int32_t dumpHeadlessViews(HeadlessParent* parent, HeadlessLineSink sink, void* context) {
    if (!parent || !parent->window || !parent->window->userData)
        return -1;
    const auto* root = static_cast<const View*>(parent->window->userData);
    const std::vector<std::string> lines = dumpViewTree(*root);
    for (const std::string& line : lines)
        sink(context, line.data(), static_cast<std::int32_t>(line.size()));
    return static_cast<std::int32_t>(lines.size());
}
