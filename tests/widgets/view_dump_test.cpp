// The view-tree dump: the order of the lines, what each says, and the dump a
// root on a headless window publishes in its parent record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/font.h"
#include "pixels/image.h"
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
#include "widgets/view_dump.h"
#include "window/headless/headless_parent.h"
#include "window/headless/headless_window.h"

namespace {

// Builds view trees and compares the JSON lines that dumpViewTree returns, one for each view, with
// exact text or with fragments of it. Widgets tested on their own are adopted by a plain parent at
// (100, 50), whose line is dropped, so their expected bounds are absolute and their depth starts
// at 1. Adoption passes the new view's reference to the parent, so releasing the root frees the
// tree, while the dumped strings stay usable. The last two tests get the dump through the function
// pointer that a root view places in its HeadlessParent record and that is cleared when the root
// in charge goes.
View* plainView(Rect r) {
    return new View(&r, nullptr, nullptr);
}

// Each line, the last one too, ends in a newline, which is why the raw string it is compared with
// closes on a line of its own.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

// Children come out oldest first, the reverse of the order in which presses are offered. Bounds
// are absolute: inner at {1, 2, 3, 4} inside first at (10, 10) is written as 11, 12, 13, 14.
TEST(ViewDump, GoesDepthFirstWithTheBackdropBeforeTheChildrenOldestFirst) {
    View* top = plainView({0, 0, 100, 80});
    View* first = plainView({10, 10, 50, 40});
    View* second = plainView({5, 5, 20, 20});
    View* inner = plainView({1, 2, 3, 4});
    first->adoptChild(inner);
    top->adoptChild(first);
    top->adoptChild(second);
    // Called for its side effect: from here on second has a backdrop, which gets a line of its own
    // one level deeper. The backdrop stays visible in the dump although second itself is hidden.
    second->backdrop();
    second->hide();
    // These two values differ from those of the other views, which shows that each line reports
    // the state of its own view.
    top->dirty = false;
    top->focused = true;

    EXPECT_EQ(
        joined(dumpViewTree(*top)),
        R"({"depth":0,"role":"root","class":"View","bounds":[0,0,100,80],"visible":true,"focused":true,"dirty":false}
{"depth":1,"role":"child","class":"View","bounds":[10,10,50,40],"visible":true,"focused":false,"dirty":true}
{"depth":2,"role":"child","class":"View","bounds":[11,12,13,14],"visible":true,"focused":false,"dirty":true}
{"depth":1,"role":"child","class":"View","bounds":[5,5,20,20],"visible":false,"focused":false,"dirty":true}
{"depth":2,"role":"backdrop","class":"View","bounds":[5,5,20,20],"visible":true,"focused":false,"dirty":true}
)");
    top->release();
}

// The line of view once it is a child of a view at (100, 50), so its bounds
// have been made absolute; the view's own children follow it.
std::vector<std::string> linesAsChild(View* view) {
    View* parent = plainView({100, 50, 300, 200});
    parent->adoptChild(view);
    std::vector<std::string> lines = dumpViewTree(*parent);
    // Destroys view along with the parent, so a caller must not use the pointer it passed in after
    // this returns.
    parent->release();
    lines.erase(lines.begin());
    return lines;
}

std::string lineAsChild(View* view) {
    return linesAsChild(view).at(0);
}

// Becomes 100, 50, 130, 70 in the expected lines, once the parent's origin has been added.
const Rect small = {0, 0, 30, 20};

// Every value that differs from a default is set here, so that a field read
// from the wrong place shows.
struct ClassCase {
    const char* name;
    // A factory and not a finished view, because the dump helper destroys what it is given, and
    // because the table is filled before the tests run.
    std::function<View*()> make;
    const char* line;
};

const ClassCase
    classCases
        [] =
            {
                {"Panel",
                 [] {
                     // framed and frameColor are left alone, so the line also pins their defaults.
                     // Colours are written as eight hex digits with leading zeros kept, as in
                     // 0x00808080.
                     auto* panel = new Panel(&small);
                     panel->filled = true;
                     panel->fillColor = 0xFF123456;
                     return panel;
                 },
                 R"({"depth":1,"role":"child","class":"Panel","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"filled":true,"fillColor":"0xFF123456","framed":false,"frameColor":"0x00808080"})"},
                {"Bevel",
                 [] {
                     auto* bevel = new Bevel(&small);
                     bevel->style = 1;
                     bevel->sunken = true;
                     bevel->bodyColor = 0x00ABCDEF;
                     return bevel;
                 },
                 R"({"depth":1,"role":"child","class":"Bevel","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"body":true,"bodyColor":"0x00ABCDEF","framed":false,"frameColor":"0x00CCCCCC","style":1,"sunken":true})"},
                {"ImageView",
                 [] {
                     auto* image = new ImageView(&small, &panelBackgroundImage);
                     image->srcX = 7;
                     image->srcY = 9;
                     image->blended = true;
                     return image;
                 },
                 R"({"depth":1,"role":"child","class":"ImageView","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"image":"panelBackgroundImage","srcX":7,"srcY":9,"tiled":true,"blended":true})"},
                {"Control",
                 [] {
                     auto* control = new Control(&small, nullptr, 41, 5);
                     // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25, and that
                     // is the value in the line.
                     control->setValue(0.3f);
                     control->defaultValue = 0.75f;
                     return control;
                 },
                 R"({"depth":1,"role":"child","class":"Control","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":41,"value":0.25,"steps":5,"defaultValue":0.75,"hovered":false})"},
                {"ImageKnob",
                 [] {
                     const Rect r = {0, 0, 40, 40};
                     auto* knob = new ImageKnob(&r, nullptr, 3, 1);
                     // 2/7 has no exact float, so the line shows it with nine significant digits,
                     // 0.285714298.
                     knob->gap = 2.0f / 7.0f;
                     knob->defaultValue = 0.5f;
                     knob->addLayer(&knobBodyImage, 0, 0.0f, 0.0f, 0.0f, false, OpBlendSourceAlpha);
                     // The cast makes param a negative int, and the dump writes it as unsigned:
                     // 0xFF00FF00 becomes 4278255360. The angle and the two offsets all differ, so
                     // fields written in the wrong order would show.
                     knob->addLayer(&knobPointerImage, static_cast<int>(0xFF00FF00u), 0.5f, 0.25f, -1.0f, true,
                                    OpWriteAlpha);
                     return knob;
                 },
                 R"({"depth":1,"role":"child","class":"ImageKnob","bounds":[100,50,140,90],"visible":true,"focused":false,"dirty":true,"tag":3,"value":0,"steps":1,"defaultValue":0.5,"hovered":false,"gap":0.285714298,"sensitivity":1,"dragMode":0,"layers":[{"image":"knobBodyImage","param":0,"rotate":false,"angleOffset":0,"offsetX":0,"offsetY":0,"op":13},{"image":"knobPointerImage","param":4278255360,"rotate":true,"angleOffset":0.5,"offsetX":0.25,"offsetY":-1,"op":12}]})"},
                {"Slider",
                 [] {
                     auto* slider = new Slider(&small, nullptr, 7, 0, true);
                     slider->barColor = 0xFF00FF00;
                     return slider;
                 },
                 R"({"depth":1,"role":"child","class":"Slider","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":7,"value":0,"steps":0,"defaultValue":0,"hovered":false,"centred":true,"backColor":"0x00A0A0A0","frameColor":"0x00FFFFFF","barColor":"0xFF00FF00"})"},
                {"PushButton",
                 [] {
                     // The caption is not among the button's own fields. It belongs to a child
                     // label, which lineAsChild leaves out.
                     auto* button = new PushButton(&small, "Load", nullptr, 12);
                     button->pressed = true;
                     return button;
                 },
                 R"({"depth":1,"role":"child","class":"PushButton","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":12,"value":0,"steps":2,"defaultValue":0,"hovered":false,"color":"0x00BFBFBF","pressed":true})"},
                {"ToggleButton",
                 [] {
                     auto* toggle = new ToggleButton(&small, nullptr, nullptr, 13);
                     toggle->setValue(1.0f);
                     return toggle;
                 },
                 R"({"depth":1,"role":"child","class":"ToggleButton","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":13,"value":1,"steps":2,"defaultValue":0,"hovered":false,"color":"0x00808080","pressed":false,"onColor":"0x00FF0000"})"},
                {"Label",
                 [] {
                     auto* label = new Label(&small, "Hi");
                     label->font = &smallFont;
                     label->hAlign = 2;
                     label->offsetY = -1;
                     label->textFlags = 4;
                     label->highlighted = true;
                     // The operation is written as its number, here 2. The highlight fields follow
                     // the text fields and are missing from the TextBox line below.
                     label->highlightOpKind = OpAnd;
                     return label;
                 },
                 R"({"depth":1,"role":"child","class":"Label","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":0,"value":0,"steps":0,"defaultValue":0,"hovered":false,"text":"Hi","textColor":"0x00FAFAFA","hAlign":2,"vAlign":1,"font":"small","offsetX":0,"offsetY":-1,"shadow":true,"textFlags":4,"highlighted":true,"highlightColor":"0x00000099","highlightOpKind":2,"highlightOpParam":64})"},
                {"TextBox",
                 [] {
                     // A null text is dumped as a bare null, which keeps it apart from an empty
                     // text, written as a pair of quotes.
                     auto* box = new TextBox(&small, nullptr);
                     box->vAlign = 0;
                     box->shadow = false;
                     return box;
                 },
                 R"({"depth":1,"role":"child","class":"TextBox","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":0,"value":0,"steps":0,"defaultValue":0,"hovered":false,"text":null,"textColor":"0x00FAFAFA","hAlign":1,"vAlign":0,"font":"default","offsetX":0,"offsetY":0,"shadow":false,"textFlags":0})"},
                {"RadioGroup",
                 [] {
                     auto* group = new RadioGroup(&small, nullptr, 9);
                     // The group has 0 steps and keeps the value 2 as it is, so its value is not
                     // confined to the range 0 to 1.
                     group->setValue(2.0f);
                     return group;
                 },
                 R"({"depth":1,"role":"child","class":"RadioGroup","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":9,"value":2,"steps":0,"defaultValue":0,"hovered":false})"},
                {"PopupButton", [] { return new PopupButton(&small, nullptr, nullptr, 5); },
                 R"({"depth":1,"role":"child","class":"PopupButton","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"tag":5,"value":0,"steps":0,"defaultValue":0,"hovered":false,"popupOpen":false})"},
};

TEST(ViewDump, EachClassWritesItsNameAndItsFields) {
    for (const ClassCase& c : classCases) {
        // Compares the whole line, so a new, renamed or reordered field in a class needs its
        // expected text changed here too. lineAsChild takes over the view that make returns.
        EXPECT_EQ(lineAsChild(c.make()), c.line) << c.name;
    }
}

TEST(ViewDump, WidgetsShowTheirPartsAsChildren) {
    const std::vector<std::string> label = linesAsChild(new Label(&small, "x"));
    ASSERT_EQ(label.size(), 2u);
    EXPECT_EQ(
        label[1],
        R"({"depth":2,"role":"child","class":"Bevel","bounds":[100,50,130,70],"visible":true,"focused":false,"dirty":true,"body":true,"bodyColor":"0x00808080","framed":false,"frameColor":"0x00000000","style":3,"sunken":false})");

    // The knob's background is hidden but a child all the same.
    const Rect r = {0, 0, 40, 40};
    // The background view exists from construction, before any image is set, so its line has a
    // null image and visible false.
    const std::vector<std::string> knob = linesAsChild(new ImageKnob(&r, nullptr, 0, 1));
    ASSERT_EQ(knob.size(), 2u);
    EXPECT_EQ(
        knob[1],
        R"({"depth":2,"role":"child","class":"ImageView","bounds":[100,50,140,90],"visible":false,"focused":false,"dirty":true,"image":null,"srcX":0,"srcY":0,"tiled":true,"blended":false})");

    // Button, caption label, the caption's bevel.
    const std::vector<std::string> button = linesAsChild(new PushButton(&small, "Go", nullptr, 0));
    // Stops the test here if a part is missing, since the checks below index into the list. The
    // depths 2 and 3 show that the bevel belongs to the label and not to the button.
    ASSERT_EQ(button.size(), 3u);
    EXPECT_NE(button[1].find(R"("depth":2,"role":"child","class":"Label")"), std::string::npos);
    EXPECT_NE(button[1].find(R"("text":"Go","textColor":"0x00000000")"), std::string::npos);
    EXPECT_NE(button[2].find(R"("depth":3,"role":"child","class":"Bevel")"), std::string::npos);
}

TEST(ViewDump, ImagesAreNamedAfterTheModuleWideObjects) {
    const struct {
        const Image* image;
        const char* name;
    } images[] = {
        {&arrowDownImage, "arrowDownImage"},
        {&arrowLeftImage, "arrowLeftImage"},
        {&arrowRightImage, "arrowRightImage"},
        {&knobPointerImage, "knobPointerImage"},
        {&knobScaleImage, "knobScaleImage"},
        {&knobRidgeImage, "knobRidgeImage"},
        {&knobBodyImage, "knobBodyImage"},
        {&knobLightImage, "knobLightImage"},
        {&panelBackgroundImage, "panelBackgroundImage"},
    };
    for (const auto& entry : images) {
        // ImageView takes a pointer to a non-const Image, while the table holds const ones; the
        // cast bridges the two.
        auto* view = new ImageView(&small, const_cast<Image*>(entry.image));
        EXPECT_NE(lineAsChild(view).find(std::string(R"("image":")") + entry.name + "\""), std::string::npos)
            << entry.name;
    }
    // A valid image that is none of the named objects must come out as "unknown". It lives on the
    // stack, and the view that points at it is destroyed inside lineAsChild, before it goes.
    Image ours(4, 4);
    EXPECT_NE(lineAsChild(new ImageView(&small, &ours)).find(R"("image":"unknown")"), std::string::npos);
}

TEST(ViewDump, AKnobsOwnSnapshotIsCalledSo) {
    View* parent = plainView({0, 0, 100, 100});
    const Rect r = {10, 10, 50, 50};
    auto* knob = new ImageKnob(&r, nullptr, 0, 1);
    parent->adoptChild(knob);
    MemoryCanvas canvas(100, 100, nullptr);
    ViewContext ctx = {nullptr, &canvas};
    // Drawing is what makes the knob take its snapshot, so the canvas has to be there first. The
    // flag checked next tells the dump that the image is the knob's own.
    knob->draw(&ctx);
    ASSERT_TRUE(knob->ownsBackgroundImage);
    // Index 2 is the knob's background: the parent is 0, the knob 1, and its child follows
    // directly. A view adopted later by the parent comes after it, at 3.
    EXPECT_NE(dumpViewTree(*parent).at(2).find(R"("image":"snapshot")"), std::string::npos);

    // The same image seen elsewhere is no one's snapshot there.
    auto* elsewhere = new ImageView(&small, knob->background->image);
    parent->adoptChild(elsewhere);
    EXPECT_NE(dumpViewTree(*parent).at(3).find(R"("image":"unknown")"), std::string::npos);

    // With an image set from outside, the background is no longer a snapshot and gets the name of
    // the shared object again.
    knob->setBackgroundImage(&panelBackgroundImage, 10, 10);
    EXPECT_NE(dumpViewTree(*parent).at(2).find(R"("image":"panelBackgroundImage")"), std::string::npos);
    parent->release();
}

TEST(ViewDump, FontsAreNamed) {
    // A null font and the default font object give the same name, so the dump does not tell
    // whether a box had its font set.
    const struct {
        const Font* font;
        const char* name;
    } fonts[] = {{nullptr, "default"}, {&defaultFont, "default"}, {&smallFont, "small"}};
    for (const auto& entry : fonts) {
        auto* box = new TextBox(&small, "a");
        box->font = entry.font;
        EXPECT_NE(lineAsChild(box).find(std::string(R"("font":")") + entry.name + "\""), std::string::npos)
            << entry.name;
    }
    Font other;
    auto* box = new TextBox(&small, "a");
    box->font = &other;
    EXPECT_NE(lineAsChild(box).find(R"("font":"unknown")"), std::string::npos);
}

TEST(ViewDump, AnOpenPopupButtonSaysSo) {
    View* root = plainView({0, 0, 300, 200});
    auto* button = new PopupButton(&small, nullptr, nullptr, 0);
    root->adoptChild(button);
    // The popup goes into the button's root and not under the button, and starts out hidden.
    // popupOpen therefore follows the popup's visibility, not the mere presence of one.
    button->setPopupAndRelease(plainView({0, 30, 60, 90}));
    EXPECT_NE(dumpViewTree(*root).at(1).find(R"("popupOpen":false)"), std::string::npos) << "set but hidden";
    button->popup->show();
    const std::vector<std::string> lines = dumpViewTree(*root);
    EXPECT_NE(lines.at(1).find(R"("popupOpen":true)"), std::string::npos);
    // The popup lives in the root, in front of everything.
    EXPECT_EQ(
        lines.back(),
        R"({"depth":1,"role":"child","class":"View","bounds":[0,30,60,90],"visible":true,"focused":false,"dirty":true})");
    root->release();
}

// The text of field name in line, up to the next comma or brace.
std::string fieldText(const std::string& line, const std::string& name) {
    // The opening quote and the colon are part of the key, so a search for value does not stop
    // inside "defaultValue".
    const std::string key = "\"" + name + "\":";
    const std::size_t start = line.find(key);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t from = start + key.size();
    // Made for numbers and short names: a text value with a comma or brace in it would be cut
    // there. If neither follows, the rest of the line is returned.
    return line.substr(from, line.find_first_of(",}", from) - from);
}

float valueAfterDump(float value) {
    auto* control = new Control(&small, nullptr, 0, 0);
    // Set directly and not through setValue, so that no snapping to steps can alter the number
    // before it is dumped.
    control->value = value;
    const std::string text = fieldText(lineAsChild(control), "value");
    return std::strtof(text.c_str(), nullptr);
}

// Comparing bits is stricter than comparing floats: -0.0f == 0.0f is true, yet their bits differ,
// so a lost sign would be noticed. memcpy reads the bits without breaking the aliasing rules.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Nine significant digits are enough to restore any float. The values cover repeating fractions, a
// negative zero, the smallest normal and denormal numbers, the largest float, and 16777215, which
// is 2^24 - 1.
TEST(ViewDump, FloatsReadBackExactly) {
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            2.0f / 7.0f,
                            0.428571433f,
                            -0.5f,
                            -0.0f,
                            1e-10f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            16777215.0f,
                            123456.789f};
    for (float value : values) {
        EXPECT_EQ(bitsOf(valueAfterDump(value)), bitsOf(value)) << value;
    }

    // Trailing zeros are dropped, so 1.0f is written as 1. JSON has no numbers for NaN and the
    // infinities, so those are written as quoted strings.
    const struct {
        float value;
        const char* text;
    } texts[] = {
        {0.1f, "0.100000001"},
        {1.0f, "1"},
        {0.25f, "0.25"},
        {-0.0f, "-0"},
        {1e-10f, "1.00000001e-10"},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
    };
    for (const auto& entry : texts) {
        auto* control = new Control(&small, nullptr, 0, 0);
        control->value = entry.value;
        EXPECT_EQ(fieldText(lineAsChild(control), "value"), entry.text) << entry.value;
    }
}

TEST(ViewDump, TextIsEscapedByteForByte) {
    const std::string line = lineAsChild(new Label(&small, "say \"hi\" \\ 1/2\n\t\x7F\xE9\xFF~"));
    EXPECT_NE(line.find(R"("text":"say \"hi\" \\ 1/2\u000A\u0009\u007F\u00E9\u00FF~",)"), std::string::npos) << line;
    EXPECT_NE(lineAsChild(new Label(&small, "")).find(R"("text":"",)"), std::string::npos);
}

// context carries the caller's vector through the plain function pointer. The string is built from
// the given length, so text does not have to end in a zero byte.
void collect(void* context, const char* text, std::int32_t length) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(text, length);
}

TEST(ViewDump, ARootOnAHeadlessWindowPublishesItsDumpWhileItsWindowLives) {
    HeadlessParent parent;
    initHeadlessParent(parent, 800, 600);
    const Rect bounds = {0, 0, 200, 100};
    View* root = new View(&bounds, &parent, nullptr);
    root->adoptChild(plainView({10, 20, 30, 40}));
    ASSERT_NE(parent.dumpViews, nullptr);

    std::vector<std::string> lines;
    // The call returns the number of lines it passed to collect, here one for the root and one for
    // its child.
    EXPECT_EQ(parent.dumpViews(&parent, collect, &lines), 2);
    EXPECT_EQ(lines, dumpViewTree(*root));
    EXPECT_EQ(
        lines.at(1),
        R"({"depth":1,"role":"child","class":"View","bounds":[10,20,30,40],"visible":true,"focused":false,"dirty":true})");

    // Kept because releasing the root clears the pointer in the record. Called through this copy
    // afterwards, the function finds no window, returns -1 and passes no line to collect.
    const HeadlessViewDump dump = parent.dumpViews;
    root->release();
    EXPECT_EQ(parent.window, nullptr);
    EXPECT_EQ(parent.dumpViews, nullptr);
    lines.clear();
    EXPECT_EQ(dump(&parent, collect, &lines), -1) << "no window, no tree";
    EXPECT_TRUE(lines.empty());
}

// Both roots use the same record, and the second one takes it over. Releasing the first must leave
// window and dumpViews in place, as they now belong to the second.
TEST(ViewDump, ARootGoingLeavesTheDumpOfTheRootThatTookTheRecordOver) {
    HeadlessParent parent;
    initHeadlessParent(parent, 800, 600);
    const Rect bounds = {0, 0, 200, 100};
    View* first = new View(&bounds, &parent, nullptr);
    const Rect wider = {0, 0, 300, 100};
    View* second = new View(&wider, &parent, nullptr);
    first->release();
    ASSERT_NE(parent.window, nullptr);
    ASSERT_NE(parent.dumpViews, nullptr);
    std::vector<std::string> lines;
    EXPECT_EQ(parent.dumpViews(&parent, collect, &lines), 1);
    // The width of 300 identifies the second root; the first was 200 wide.
    EXPECT_NE(lines.at(0).find(R"("bounds":[0,0,300,100])"), std::string::npos);
    second->release();
    EXPECT_EQ(parent.dumpViews, nullptr);
}

} // namespace
