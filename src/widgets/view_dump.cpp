/*
 * Turns a view tree into text, one JSON object per view. The recursion in dumpView starts a
 * JsonLine for each view, writes depth and role, and lets addClassAndFields pick the class by
 * dynamic casts and add its fields. The finished line is stored before the backdrop and the
 * children are visited, so a view precedes everything below it. dumpHeadlessViews finds the tree
 * through a window's userData and passes the same lines to a sink. The walk takes no references on
 * the views, so the tree must not change while it runs.
 */
#include "widgets/view_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "draw/font.h"
#include "pixels/color.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/image_knob.h"
#include "widgets/image_view.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/radio_group.h"
#include "widgets/slider.h"
#include "widgets/text_box.h"
#include "widgets/toggle_button.h"
#include "widgets/view.h"
#include "window/headless/headless_window.h"

namespace {

// Builds one JSON object, the keys in the order they are added.
class JsonLine {
  public:
    // The opening brace is there from the start, and key() relies on that: a text of one character
    // means no member has been written yet.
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
        // Padded to eight digits, so 0xFF becomes "0x000000FF". Quotes, prefix, digits and
        // terminator take 13 of the 16 bytes.
        std::snprintf(digits, sizeof digits, "\"0x%08X\"", static_cast<unsigned>(value));
        text += digits;
    }
    // A JSON string, or null for a null text.
    void string(const char* name, const char* value) {
        key(name);
        appendString(value);
    }
    // A list of objects, each already finished.
    void objects(const char* name, const std::vector<std::string>& items) {
        key(name);
        text += '[';
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The items go in unescaped, which is why each must already be a finished object. An
            // empty list gives [].
            text += (i ? "," : "") + items[i];
        }
        text += ']';
    }
    void bounds(const char* name, const Rect& r) {
        key(name);
        text += "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
    }

    // The closing brace goes into the returned copy only; text itself stays open.
    std::string finish() { return text + "}"; }

  private:
    void key(const char* name) {
        // Puts the comma before every member but the first, so finish() has no trailing one to
        // remove.
        if (text.size() > 1) {
            text += ',';
        }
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
        // to_chars ignores the locale, so the decimal sign is a point everywhere, as JSON
        // requires. 0.1f comes out as 0.100000001 and 0.5f as 0.5. It writes no terminator, hence
        // the append up to end.ptr.
        const auto end =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 9);
        text.append(digits, end.ptr);
    }

    // Bytes outside printable ASCII become \u00XX: the panel's texts are
    // bytes in the fonts' own encoding, not UTF-8, and this keeps each of
    // them, and the line valid JSON.
    void appendString(const char* value) {
        // Keeps a missing text (null) apart from an empty one ("").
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
                // Backslash, u, four digits and the terminator need 7 bytes.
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

// Images are named after the module-wide object they are; a knob's own copy
// of what lay under it is its "snapshot"; any other image is "unknown".
const char* imageName(const Image* image, const View* owner) {
    if (!image) {
        return nullptr;
    }
    // The skin's name is asked for first, so it wins even for an image shown behind a knob.
    if (const char* name = skinImageName(image)) {
        return name;
    }
    // owner is the view that shows the image, or null when there is none. "snapshot" needs all
    // three: the owner's parent is a knob, that knob owns its background image, and the owner is
    // the very view it uses as background. A parentless owner makes the cast yield null and ends
    // in "unknown".
    const auto* knob = owner ? dynamic_cast<const Knob*>(owner->parent) : nullptr;
    if (knob && knob->ownsBackgroundImage && knob->background == owner) {
        return "snapshot";
    }
    return "unknown";
}

const char* fontName(const Font* font) {
    // Fonts are told apart by address, not by content, and a null font is reported as the default
    // one.
    if (!font || font == &defaultFont) {
        return "default";
    }
    return font == &smallFont ? "small" : "unknown";
}

void addView(JsonLine& line, const View& view, const char* className) {
    line.string("class", className);
    line.bounds("bounds", view.bounds);
    line.flag("visible", view.visible);
    line.flag("focused", view.focused);
    line.flag("dirty", view.dirty);
}

// Writes the plain view's fields first, so the lines of all classes begin with the same keys in
// the same order.
void addControl(JsonLine& line, const Control& control, const char* className) {
    addView(line, control, className);
    line.integer("tag", control.tag);
    line.real("value", control.value);
    line.integer("steps", control.steps);
    line.real("defaultValue", control.defaultValue);
    line.flag("hovered", control.hovered);
}

// Label and TextBox keep the same text fields under the same names.
template <class TextView> void addText(JsonLine& line, const TextView& view) {
    line.string("text", view.text);
    line.color("textColor", view.textColor);
    line.integer("hAlign", view.hAlign);
    line.integer("vAlign", view.vAlign);
    line.string("font", fontName(view.font));
    line.integer("offsetX", view.offsetX);
    line.integer("offsetY", view.offsetY);
    line.flag("shadow", view.shadow);
    line.integer("textFlags", view.textFlags);
}

// Serves toggle buttons too; the caller passes the class name because the parameter's type no
// longer tells which it was.
void addButton(JsonLine& line, const PushButton& button, const char* className) {
    addControl(line, button, className);
    line.color("color", button.color);
    line.flag("pressed", button.pressed);
}

void addLayers(JsonLine& line, const ImageKnob& knob) {
    std::vector<std::string> layers;
    for (const KnobLayer& layer : knob.layers) {
        JsonLine item;
        // A layer is not a view and has no owner to pass, so its image is either one the skin
        // names or "unknown".
        item.string("image", imageName(layer.image, nullptr));
        item.integer("param", layer.param);
        item.flag("rotate", layer.rotate);
        item.real("angleOffset", layer.angleOffset);
        item.real("offsetX", layer.offsetX);
        item.real("offsetY", layer.offsetY);
        item.integer("op", layer.opKind);
        layers.push_back(item.finish());
    }
    line.objects("layers", layers);
}

// The most derived toolkit class decides the name and the fields, so the
// classes are tried from the most derived down.
void addClassAndFields(JsonLine& line, const View& view) {
    if (const auto* popup = dynamic_cast<const PopupButton*>(&view)) {
        addControl(line, *popup, "PopupButton");
        // The popup pointer may be null, so it is tested before its visible flag is read.
        line.flag("popupOpen", popup->popup && popup->popup->visible);
    } else if (const auto* group = dynamic_cast<const RadioGroup*>(&view)) {
        addControl(line, *group, "RadioGroup");
    } else if (const auto* toggle = dynamic_cast<const ToggleButton*>(&view)) {
        // Must be tried before PushButton: a toggle button passes that cast as well and would lose
        // its onColor.
        addButton(line, *toggle, "ToggleButton");
        line.color("onColor", toggle->onColor);
    } else if (const auto* button = dynamic_cast<const PushButton*>(&view)) {
        addButton(line, *button, "PushButton");
    } else if (const auto* slider = dynamic_cast<const Slider*>(&view)) {
        addControl(line, *slider, "Slider");
        line.flag("centred", slider->centred);
        line.color("backColor", slider->backColor);
        line.color("frameColor", slider->frameColor);
        line.color("barColor", slider->barColor);
    } else if (const auto* knob = dynamic_cast<const Knob*>(&view)) {
        // Tested inside the Knob branch so that both kinds share the fields below and only the
        // layers differ.
        const auto* imageKnob = dynamic_cast<const ImageKnob*>(knob);
        addControl(line, *knob, imageKnob ? "ImageKnob" : "Knob");
        line.real("gap", knob->gap);
        line.real("sensitivity", knob->sensitivity);
        line.integer("dragMode", knob->dragMode);
        if (imageKnob) {
            addLayers(line, *imageKnob);
        }
    } else if (const auto* label = dynamic_cast<const Label*>(&view)) {
        addControl(line, *label, "Label");
        addText(line, *label);
        line.flag("highlighted", label->highlighted);
        line.color("highlightColor", label->highlightColor);
        line.integer("highlightOpKind", label->highlightOpKind);
        line.integer("highlightOpParam", label->highlightOpParam);
    } else if (const auto* box = dynamic_cast<const TextBox*>(&view)) {
        addControl(line, *box, "TextBox");
        addText(line, *box);
    } else if (const auto* control = dynamic_cast<const Control*>(&view)) {
        // Reached only by controls that none of the casts above matched. Placed earlier, it would
        // catch sliders, knobs and labels too and drop their own fields.
        addControl(line, *control, "Control");
    } else if (const auto* panel = dynamic_cast<const Panel*>(&view)) {
        addView(line, *panel, "Panel");
        line.flag("filled", panel->filled);
        line.color("fillColor", panel->fillColor);
        line.flag("framed", panel->framed);
        line.color("frameColor", panel->frameColor);
    } else if (const auto* bevel = dynamic_cast<const Bevel*>(&view)) {
        addView(line, *bevel, "Bevel");
        line.flag("body", bevel->body);
        line.color("bodyColor", bevel->bodyColor);
        line.flag("framed", bevel->framed);
        line.color("frameColor", bevel->frameColor);
        line.integer("style", bevel->style);
        line.flag("sunken", bevel->sunken);
    } else if (const auto* image = dynamic_cast<const ImageView*>(&view)) {
        addView(line, *image, "ImageView");
        line.string("image", imageName(image->image, image));
        line.integer("srcX", image->srcX);
        line.integer("srcY", image->srcY);
        line.flag("tiled", image->tiled);
        line.flag("blended", image->blended);
    } else {
        // Any other subclass of View ends here, reported with the common fields only.
        addView(line, view, "View");
    }
}

void dumpView(const View& view, int depth, const char* role, std::vector<std::string>& lines) {
    JsonLine line;
    line.integer("depth", depth);
    line.string("role", role);
    addClassAndFields(line, view);
    lines.push_back(line.finish());

    // The backdrop is not in the children list and needs its own step. The pointer is read
    // directly because backdrop() would create one where none exists.
    if (view.backdropView) {
        dumpView(*view.backdropView, depth + 1, "backdrop", lines);
    }
    // The list runs newest first; the dump follows the drawing order.
    std::vector<const View*> children;
    // Starts at children.next because children itself is only the list's head and holds no child.
    // Hidden children are included, although drawing skips them. With A, B and C added in that
    // order, the list runs C, B, A and the loop below dumps A, B, C.
    for (const View::ChildLink* link = view.children.next; link; link = link->next) {
        children.push_back(link->child);
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        dumpView(**child, depth + 1, "child", lines);
    }
}

} // namespace

std::vector<std::string> dumpViewTree(const View& top) {
    std::vector<std::string> lines;
    // The top view gets depth 0 and the role "root" even if it has a parent, so a subtree can be
    // dumped by itself.
    dumpView(top, 0, "root", lines);
    return lines;
}

std::int32_t dumpHeadlessViews(HeadlessParent* parent, HeadlessLineSink sink, void* context) {
    // -1 means there is no tree to dump; a tree gives at least 1, for its top view.
    if (!parent || !parent->window || !parent->window->userData) {
        return -1;
    }
    // userData is an untyped pointer, so the cast holds only if a View pointer was stored there.
    const auto* root = static_cast<const View*>(parent->window->userData);
    // The whole dump is collected before the first sink call, so the walk is over by the time
    // outside code runs.
    const std::vector<std::string> lines = dumpViewTree(*root);
    for (const std::string& line : lines) {
        // The text belongs to lines and is gone once this function returns; a sink that needs it
        // longer must copy it. The length is passed along, and context goes through untouched.
        sink(context, line.data(), static_cast<std::int32_t>(line.size()));
    }
    return static_cast<std::int32_t>(lines.size());
}
