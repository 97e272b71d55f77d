// The four pages' rows, in drawing order. Captions are the panel's own text,
// spelling included.
#include "editor/synth_editor.h"

#include <span>

namespace {

// Selects the SynthEditor maker that buildRows calls. A new enumerator needs its own case there:
// the switch has no default, so rows without one would be skipped silently.
enum RowMaker {
    RowTitle,
    RowChoice,
    RowSlider,
    RowSwitch,
    RowSwitchLeftCaption,
    RowOption,
};

// At namespace scope, as in the tables, this name means the constant; inside PageRow the member of
// the same name hides it.
constexpr bool centred = true;

// The tables fill this by position, so reordering the members would shift the values in the rows.
struct PageRow {
    RowMaker maker;
    const char* caption;
    // Parameter index, option index for RowOption; unused for titles.
    int index;
    // In all four tables a title stands 10 left of and 17 above its group's first control, as 10,
    // 5 does for 20, 22.
    int x;
    int y;
    // Passed on for RowSlider alone; the default lets other rows leave it out.
    bool centred = false;
};

// Parameters 7 to 32, each once. Row order sets drawing order and need not follow the index:
// coarse tune 27 comes after detune 32. Columns are 88 apart, the standardWidth of 80 plus 8, and
// rows within a group 26.
constexpr PageRow oscillatorRows[] = {
    {RowTitle, "oscillator A", 0, 10, 5},
    {RowChoice, "waveform", 16, 20, 22},
    {RowSlider, "pulsewidth", 17, 108, 22, centred},
    {RowSlider, "oscillator mod", 18, 108, 48},
    {RowSlider, "width env.A", 19, 20, 74, centred},
    {RowSlider, "width env.B", 20, 20, 100, centred},
    {RowSlider, "width mod.A", 21, 108, 74, centred},
    {RowSlider, "width mod.B", 22, 108, 100, centred},
    {RowTitle, "oscillator B", 0, 274, 5},
    {RowChoice, "waveform", 23, 284, 22},
    {RowSlider, "pulsewidth", 24, 372, 22, centred},
    {RowSlider, "oscillator mod", 25, 372, 48},
    {RowSlider, "detune env.A", 29, 284, 74, centred},
    {RowSlider, "detune env.B", 30, 284, 100, centred},
    {RowSlider, "detune mod.A", 31, 372, 74, centred},
    {RowSlider, "detune mod.B", 32, 372, 100, centred},
    {RowSlider, "keytrack", 26, 460, 22, centred},
    {RowSlider, "coarse tune", 27, 460, 74, centred},
    {RowSlider, "fine tune", 28, 460, 100, centred},
    {RowTitle, "tuning", 0, 10, 143},
    {RowChoice, "glide mode", 7, 20, 160},
    {RowSlider, "glide rate", 8, 20, 186},
    {RowChoice, "oct.range", 9, 108, 160},
    {RowSlider, "env.A", 11, 196, 160, centred},
    {RowSlider, "env.B", 12, 196, 186, centred},
    {RowSlider, "mod.A", 13, 284, 160, centred},
    {RowSlider, "mod.B", 14, 284, 186, centred},
    {RowTitle, "sync", 0, 450, 143},
    {RowChoice, "sync.mode", 10, 460, 160},
    {RowChoice, "fm.mode", 15, 460, 186},
};

// Parameters 33 to 58, each once. The editor's controls table has one slot per parameter, so if
// two rows shared an index, setParameter could reach just one of them. Captions may repeat:
// "frequency" names both 41 and 56.
constexpr PageRow filterRows[] = {
    {RowTitle, "mixer", 0, 10, 5},
    {RowSlider, "osc.A", 33, 20, 22},
    {RowSlider, "osc.B", 35, 108, 22},
    {RowSlider, "noise", 38, 196, 22},
    {RowSwitch, "invert osc.A", 34, 284, 16},
    {RowSwitch, "invert osc.B", 36, 284, 34},
    {RowSwitch, "ringmod", 37, 284, 52},
    {RowTitle, "filter", 0, 10, 91},
    {RowChoice, "filter mode", 39, 20, 108},
    {RowChoice, "filter trigger", 40, 108, 108},
    {RowSlider, "frequency", 41, 20, 134},
    {RowSlider, "resonance", 42, 108, 134},
    {RowSlider, "freq.mod", 44, 20, 160, centred},
    {RowSlider, "reson.mod", 45, 108, 160, centred},
    {RowSlider, "keytrack", 43, 20, 186, centred},
    {RowSlider, "saturation", 46, 108, 186},
    {RowSlider, "env.A", 47, 196, 108, centred},
    {RowSlider, "env.B", 48, 196, 134, centred},
    {RowSlider, "mod.A", 49, 196, 160, centred},
    {RowSlider, "mod.B", 50, 196, 186, centred},
    {RowTitle, "waveshaper", 0, 362, 91},
    {RowChoice, "shaper mode", 51, 372, 108},
    {RowSlider, "depth", 52, 372, 134},
    {RowSlider, "symmetry", 53, 372, 160, centred},
    {RowSlider, "inp.frequency", 54, 372, 186, centred},
    {RowChoice, "shaper filter", 55, 460, 108},
    {RowSlider, "frequency", 56, 460, 134},
    {RowSlider, "resonance", 57, 460, 160},
    {RowSlider, "keytrack", 58, 460, 186, centred},
};

// Parameters 59 to 88, each once. Envelope B repeats envelope A with 7 added to the index and 98
// to x; modulator B repeats modulator A with 8 added to the index and 104 to y. So duty cycle 76
// at y 22 becomes 84 at y 126. A layout change in one group has to be made in its twin to keep
// them alike.
constexpr PageRow modulationRows[] = {
    {RowTitle, "envelope A", 0, 10, 5},
    {RowSlider, "attack", 59, 20, 22},
    {RowSlider, "decay", 60, 20, 48},
    {RowSlider, "sutain", 61, 20, 74},
    {RowSlider, "release", 62, 20, 100},
    {RowChoice, "trigger", 64, 20, 126},
    {RowSlider, "keytrack", 63, 20, 152, centred},
    {RowSwitchLeftCaption, "const.atk", 65, 20, 178},
    {RowTitle, "envelope B", 0, 108, 5},
    {RowSlider, "attack", 66, 118, 22},
    {RowSlider, "decay", 67, 118, 48},
    {RowSlider, "sutain", 68, 118, 74},
    {RowSlider, "release", 69, 118, 100},
    {RowChoice, "trigger", 71, 118, 126},
    {RowSlider, "keytrack", 70, 118, 152, centred},
    {RowSwitchLeftCaption, "const.atk", 72, 118, 178},
    {RowTitle, "modulator A", 0, 206, 5},
    {RowChoice, "shape", 75, 216, 22},
    {RowChoice, "bias", 77, 216, 48},
    {RowSlider, "speed", 73, 304, 22},
    {RowChoice, "range", 80, 304, 48},
    {RowSlider, "delay", 74, 392, 22},
    {RowSlider, "keytrack", 79, 392, 48},
    {RowSlider, "duty cycle", 76, 480, 22},
    {RowSwitchLeftCaption, "note sync", 78, 480, 48},
    {RowTitle, "modulator B", 0, 206, 109},
    {RowChoice, "shape", 83, 216, 126},
    {RowChoice, "bias", 85, 216, 152},
    {RowSlider, "speed", 81, 304, 126},
    {RowChoice, "range", 88, 304, 152},
    {RowSlider, "delay", 82, 392, 126},
    {RowSlider, "keytrack", 87, 392, 152},
    {RowSlider, "duty cycle", 84, 480, 126},
    {RowSwitchLeftCaption, "note sync", 86, 480, 152},
};

// Parameters 89 to 105, the last that parameterTableSize leaves room for: boundControl returns
// null for 106. The RowOption numbers 0 to 5 are a separate numbering, which OptionListener sends
// with CmdSetOption.
constexpr PageRow controlRows[] = {
    {RowTitle, "notelogic", 0, 10, 5},
    {RowSlider, "voice mode", 89, 20, 22},
    {RowSlider, "transpose", 90, 20, 48, centred},
    {RowSlider, "tune", 91, 20, 74, centred},
    {RowSlider, "volume", 92, 20, 100},
    {RowSlider, "bend range", 93, 118, 22},
    {RowSlider, "bender route", 94, 118, 48},
    {RowSlider, "bender scale", 95, 118, 74, centred},
    {RowSlider, "bender offset", 96, 118, 100, centred},
    {RowChoice, "glide mode", 97, 216, 22},
    {RowSlider, "velocity route", 98, 216, 48},
    {RowSlider, "velocity scale", 99, 216, 74, centred},
    {RowSlider, "velocity offset", 100, 216, 100, centred},
    {RowSlider, "unison voices", 101, 314, 22},
    {RowSlider, "unison detune", 102, 314, 48},
    {RowSlider, "unison rand", 103, 314, 74},
    {RowSlider, "unison distrib.", 104, 314, 100, centred},
    {RowSlider, "parameter filter", 105, 412, 22},
    {RowOption, "respect midi prg.change", 4, 20, 168},
    {RowOption, "respect midi all notes off", 5, 20, 194},
    {RowOption, "remove dc offset", 3, 174, 168},
    {RowOption, "drum mode", 2, 174, 194},
    {RowOption, "mono retrigger", 1, 328, 168},
    {RowOption, "param.filter prg.change", 0, 328, 194},
};

// Runs the makers in table order. The span carries each table's length, so a row can be added
// without adjusting a count.
void buildRows(SynthEditor& editor, View* page, std::span<const PageRow> rows) {
    for (const PageRow& row : rows) {
        switch (row.maker) {
        case RowTitle:
            editor.addSectionTitle(page, row.caption, row.x, row.y);
            break;
        // A choice holds an item index, which ParameterListener turns into a fraction: with 5
        // steps, item 2 is sent as 2 / 4 = 0.5. A slider's value is sent unchanged.
        case RowChoice:
            editor.addChoice(page, row.caption, row.x, row.y, row.index);
            break;
        case RowSlider:
            editor.addSlider(page, row.caption, row.x, row.y, row.index, row.centred);
            break;
        case RowSwitch:
            editor.addSwitch(page, row.caption, row.x, row.y, row.index);
            break;
        case RowSwitchLeftCaption:
            editor.addSwitchLeftCaption(page, row.caption, row.x, row.y, row.index);
            break;
        case RowOption:
            editor.addOptionToggle(page, row.caption, row.x, row.y, row.index);
            break;
        }
    }
}

} // namespace

// Like the three builders below, this adds to page without emptying it, so a second call on the
// same page would run each row's maker again.
void SynthEditor::buildOscillatorPage(View* page) {
    buildRows(*this, page, oscillatorRows);
}

void SynthEditor::buildFilterPage(View* page) {
    buildRows(*this, page, filterRows);
}

void SynthEditor::buildModulationPage(View* page) {
    buildRows(*this, page, modulationRows);
}

void SynthEditor::buildControlPage(View* page) {
    buildRows(*this, page, controlRows);
}
