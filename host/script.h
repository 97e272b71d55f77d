// Scripts for the headless editor: a line-based list of input gestures,
// idles and synthesizer-side events, replayed through the real module.
//
//   # comment                       blank lines are skipped; a word starting
//                                   with # starts a comment to the line's end
//   press X Y [MODS]                a button goes down at X Y (window client
//                                   coordinates); MODS: right, ctrl, shift, alt
//   drag X Y                        while pressed: the pointer is at X Y for
//                                   one pass of the control's tracking loop
//   hold N                          while pressed: N more passes unchanged
//   keys [ctrl] [shift] [alt]       while pressed: from the next pass on the
//                                   keys named are held, the others released
//   release [X Y]                   the button goes up (where it last was)
//   click X Y [MODS]                press and release at once
//   tap X Y [MODS]                  press and release both sent before the
//                                   control first looks at the button
//   double X Y [MODS]               a double click (a press when not taken)
//   move X Y                        the pointer moves with no button down
//   wait N                          N idles of the editor
//   automate INDEX VALUE            the music host automates a parameter
//   program N                       the music host selects program N
//   note-on NOTE, note-off NOTE     notes that take voices
//   voices N                        ends the notes the script started, then
//                                   plays notes 60, 61, ... until N voices sound
//   open, close                     the synthesizer opens or closes the editor
//   force CMD CODE                  from here on the synthesizer answers vendor
//                                   command CMD (named as in the call log) with
//                                   CODE, decimal or 0x hex, instead of working
//   force CMD off                   CMD does its work again
//   snapshot FILE                   writes the screen as it is now to FILE
//   views FILE                      writes the view tree as it is now to FILE
//   mark TEXT                       writes host: mark("TEXT") into the call log
//
// A press blocks inside the control that takes it until its tracking loop
// sees the button up, so a gesture from press to release is replayed as one
// timeline of input states, one state per pass of that loop.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum ScriptAction {
    ActGesture,
    ActMove,
    ActWait,
    ActAutomate,
    ActProgram,
    ActNoteOn,
    ActNoteOff,
    ActVoices,
    ActOpen,
    ActClose,
    ActSnapshot,
    ActViews,
    ActMark,
    ActForce,
};

struct ScriptPoint {
    int x;
    int y;
};

struct ScriptKeys {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// One pass of a control's tracking loop: where the pointer is and which
// modifier keys are down.
struct ScriptPass {
    ScriptPoint at = {0, 0};
    ScriptKeys keys;
};

struct ScriptStep {
    ScriptAction action = ActWait;
    int line = 0;
    // Gestures and moves: where it starts; the other actions' numbers.
    ScriptPoint at = {0, 0};
    int number = 0;
    float value = 0;
    // A file name, or a mark's text.
    std::string text;
    // force: number is the vendor command, forced its result (none: off).
    std::optional<int> forced;
    // Gestures only.
    bool doubleClick = false;
    bool rightButton = false;
    // The release arrives with the press, before the first pass.
    bool tap = false;
    // The passes while the button is held, the press itself first, and the
    // pass that sees the button up.
    std::vector<ScriptPass> held;
    ScriptPass release;
};

// The limits of the numbers a script gives.
constexpr int scriptCoordLimit = 1000000;
constexpr int scriptMaxPasses = 100000;
constexpr int scriptMaxNote = 127;

// Parses the text of a script; false with "line N: ..." in error.
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
