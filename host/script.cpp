/*
 * Translates a script, one command per line, into a list of ScriptStep records for later replay;
 * nothing is run here. parseScript feeds the lines to a Parser, which strips the comment, splits
 * off the command's name and reads the remaining words through Words. Most commands become one
 * step each, but a press opens a gesture that the following drag, hold, keys and release lines
 * extend in place, so the parser carries state from line to line. Problems travel up as strings,
 * empty meaning success, and parseScript puts the line number in front of the first one and stops.
 */
#include "script.h"

#include "synth/command_names.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// The line without its comment: a word that starts with '#' starts one, so
// that a '#' inside a file name stays part of it.
std::string withoutComment(const std::string& text) {
    // "snapshot a#1.png # last" is cut before the second '#', as the first follows a letter.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) {
            return text.substr(0, i);
        }
    }
    return text;
}

// The words of one command after its name, read one at a time. Each reader
// returns an empty string on success, else what is wrong, naming the
// command; usage is what the command takes, for a word that is missing.
class Words {
  public:
    // Takes copies of all three strings, so the object does not depend on the caller's. Words are
    // consumed as they are read: the readers must be called in the order of the command's
    // arguments, with end() last.
    Words(const std::string& text, const std::string& command, const std::string& usage)
        : words(text), command(command), usage(usage) {}

    bool next(std::string& word) { return static_cast<bool>(words >> word); }

    // Reads the next word as a decimal number from low to high; name is what the message calls it.
    // The bounds must fit in int, or the cast at the end could change the value. out is written on
    // success only.
    std::string whole(const char* name, long low, long high, int& out) {
        std::string word;
        if (!next(word)) {
            return missing();
        }
        // strtol reports overflow through errno but does not reset it on success, so an old ERANGE
        // would otherwise make a good number look out of range.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        // The first test catches a word with no digits, the second one with something after them,
        // such as "12px".
        if (end == word.c_str() || *end != '\0') {
            return command + ": " + name + " must be a whole number, not " + word;
        }
        if (errno == ERANGE || value < low || value > high) {
            return command + ": " + name + " must be from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not " + word;
        }
        out = static_cast<int>(value);
        return "";
    }

    // Checks the form, not the range. Unlike whole(), it writes out even when the word is bad, so
    // the caller must drop the value if a problem comes back.
    std::string number(const char* name, float& out) {
        std::string word;
        if (!next(word)) {
            return missing();
        }
        char* end = nullptr;
        out = std::strtof(word.c_str(), &end);
        if (end == word.c_str() || *end != '\0') {
            return command + ": " + name + " must be a number, not " + word;
        }
        return "";
    }

    // Reads Y only if X was good, so the message names the first wrong coordinate.
    std::string point(ScriptPoint& at) {
        std::string problem = whole("X", -scriptCoordLimit, scriptCoordLimit, at.x);
        return problem.empty() ? whole("Y", -scriptCoordLimit, scriptCoordLimit, at.y) : problem;
    }

    // Call it after the last expected word: a surplus word is an error rather than being silently
    // ignored.
    std::string end() {
        std::string extra;
        if (!next(extra)) {
            return "";
        }
        return usage + "; " + extra + " is one word too many";
    }

    std::string missing() const { return usage; }

  private:
    std::istringstream words;
    std::string command;
    std::string usage;
};

// Modifier words after a press, or the keys of a keys command.
std::string readKeys(Words& words, ScriptKeys& keys, bool* rightButton) {
    // Reads up to the end of the line, so callers need no end() after it. A null rightButton marks
    // the keys command, for which "right" is an unknown word like any other. Flags are only ever
    // set here, and repeating a word changes nothing.
    std::string word;
    while (words.next(word)) {
        if (word == "ctrl") {
            keys.ctrl = true;
        } else if (word == "shift") {
            keys.shift = true;
        } else if (word == "alt") {
            keys.alt = true;
        } else if (word == "right" && rightButton) {
            *rightButton = true;
        } else if (rightButton) {
            return "unknown modifier " + word + "; the modifiers are right, ctrl, shift and alt";
        } else {
            return "unknown key " + word + "; keys takes ctrl, shift and alt";
        }
    }
    return "";
}

// Keeps the gesture state between lines. While pressed is true, the last element of steps is the
// open press and its held list is not empty; continueGesture relies on both.
class Parser {
  public:
    explicit Parser(std::vector<ScriptStep>& steps) : steps(steps) {}

    // Empty on success, else what is wrong with the line.
    std::string parseLine(const std::string& line, int number) {
        const std::string text = withoutComment(line);
        std::istringstream first(text);
        std::string command;
        // A blank line, or one with nothing but a comment, is valid and adds no step.
        if (!(first >> command)) {
            return "";
        }
        std::string rest;
        std::getline(first, rest);
        // These four change the step of an earlier press instead of making one of their own.
        if (command == "drag" || command == "hold" || command == "keys" || command == "release") {
            return pressed ? continueGesture(command, rest) : command + " needs a press before it";
        }
        // Refusing other commands during a gesture keeps the press at the back of steps, where
        // continueGesture looks for it.
        if (pressed) {
            return command + " while the button is still down; release it first";
        }
        ScriptStep step;
        step.line = number;
        const std::string problem = parseCommand(command, rest, step);
        if (!problem.empty()) {
            return problem;
        }
        // Added after the whole line has parsed, so a half-filled step never gets into the list.
        steps.push_back(step);
        if (command == "press") {
            pressed = true;
            // The modifiers named with the press stay held for the passes that follow, until a
            // keys line replaces them.
            keys = step.held.front().keys;
        }
        return "";
    }

    bool stillPressed() const { return pressed; }

  private:
    std::string parseCommand(const std::string& command, const std::string& rest,
                             ScriptStep& step) {
        // All four share one form: a point, then optional modifiers. The step gets a single held
        // pass and a release at the same spot with the same modifiers, which is complete for
        // click, tap and double. For press that release is provisional and is overwritten by the
        // release line.
        if (command == "press" || command == "click" || command == "tap" || command == "double") {
            Words words(rest, command, command + " needs X Y");
            step.action = ActGesture;
            step.doubleClick = command == "double";
            step.tap = command == "tap";
            ScriptPass press;
            std::string problem = words.point(press.at);
            if (problem.empty()) {
                problem = readKeys(words, press.keys, &step.rightButton);
            }
            step.at = press.at;
            step.held.push_back(press);
            step.release = press;
            return problem;
        }
        if (command == "move") {
            Words words(rest, command, "move needs X Y");
            step.action = ActMove;
            const std::string problem = words.point(step.at);
            return problem.empty() ? words.end() : problem;
        }
        // Five commands with one whole number each. They differ in the action, in the name used in
        // messages and in the upper bound, which is scriptMaxNote for the two note commands and
        // scriptCoordLimit for the rest.
        if (command == "wait" || command == "program" || command == "note-on" ||
            command == "note-off" || command == "voices") {
            const bool note = command == "note-on" || command == "note-off";
            step.action = command == "wait"       ? ActWait
                          : command == "program"  ? ActProgram
                          : command == "note-on"  ? ActNoteOn
                          : command == "note-off" ? ActNoteOff
                                                  : ActVoices;
            const char* name = note ? "NOTE" : "N";
            Words words(rest, command, command + " needs " + name);
            const std::string problem =
                words.whole(name, 0, note ? scriptMaxNote : scriptCoordLimit, step.number);
            return problem.empty() ? words.end() : problem;
        }
        if (command == "automate") {
            Words words(rest, command, "automate needs INDEX VALUE");
            step.action = ActAutomate;
            // The general coordinate limit serves as the bound here, so negative indexes are
            // accepted and the parser does not check that such a parameter exists.
            std::string problem =
                words.whole("INDEX", -scriptCoordLimit, scriptCoordLimit, step.number);
            if (problem.empty()) {
                problem = words.number("VALUE", step.value);
            }
            return problem.empty() ? words.end() : problem;
        }
        if (command == "open" || command == "close") {
            Words words(rest, command, command + " takes nothing");
            step.action = command == "open" ? ActOpen : ActClose;
            return words.end();
        }
        if (command == "snapshot" || command == "views") {
            Words words(rest, command, command + " needs one file name");
            step.action = command == "snapshot" ? ActSnapshot : ActViews;
            if (!words.next(step.text)) {
                return words.missing();
            }
            return words.end();
        }
        if (command == "mark") {
            // The text is the rest of the line as written, spaces inside kept.
            const std::size_t first = rest.find_first_not_of(" \t");
            if (first == std::string::npos) {
                return "mark needs a text";
            }
            step.action = ActMark;
            // For "  a b " the first letter is at 2 and the last at 4, so 4 + 1 - 2 = 3 characters
            // remain: "a b". A word starting with '#' was already cut off as a comment.
            step.text = rest.substr(first, rest.find_last_not_of(" \t") + 1 - first);
            return "";
        }
        if (command == "force") {
            Words words(rest, command, "force needs CMD and CODE or off");
            step.action = ActForce;
            std::string name;
            std::string code;
            if (!words.next(name) || !words.next(code)) {
                return words.missing();
            }
            const std::optional<int> known = vendorCommandNumber(name);
            if (!known) {
                return "force: " + name +
                       " is no vendor command; the names are those of the call log, e.g. "
                       "CmdLoadInstrument or CmdVoiceHighlight";
            }
            step.number = *known;
            // With "off" step.forced keeps its initial state, which is how the step tells it from
            // a code, 0 included.
            if (code != "off") {
                int result = 0;
                if (!parseResultCode(code, result)) {
                    return "force " + name +
                           ": CODE must be off or a 32-bit number in decimal or 0x hex, not " +
                           code;
                }
                step.forced = result;
            }
            return words.end();
        }
        return "unknown command " + command;
    }

    // drag, hold, keys and release, which add to the gesture of the press.
    std::string continueGesture(const std::string& command, const std::string& rest) {
        // The reference stays valid because nothing is added to steps during this call. The new
        // pass starts as a copy of the last position with the modifiers now held, and each command
        // changes what it needs.
        ScriptStep& gesture = steps.back();
        ScriptPass pass = {gesture.held.back().at, keys};
        if (command == "drag") {
            Words words(rest, command, "drag needs X Y");
            std::string problem = words.point(pass.at);
            if (problem.empty()) {
                problem = words.end();
            }
            if (problem.empty()) {
                gesture.held.push_back(pass);
            }
            return problem;
        }
        if (command == "hold") {
            Words words(rest, command, "hold needs a number of passes");
            int passes = 0;
            std::string problem = words.whole("N", 0, scriptMaxPasses, passes);
            if (problem.empty()) {
                problem = words.end();
            }
            if (problem.empty()) {
                // Repeats the current position and modifiers; "hold 0" is valid and adds nothing.
                gesture.held.insert(gesture.held.end(), static_cast<std::size_t>(passes), pass);
            }
            return problem;
        }
        if (command == "keys") {
            Words words(rest, command, "keys takes ctrl, shift and alt");
            // Starts from an empty set, so the line replaces the held modifiers rather than adding
            // to them: after "press 5 5 ctrl", "keys shift" leaves shift alone, and a bare "keys"
            // lets go of all. No pass is added; the change shows in the passes that come after.
            ScriptKeys named;
            const std::string problem = readKeys(words, named, nullptr);
            if (problem.empty()) {
                keys = named;
            }
            return problem;
        }
        Words words(rest, command, "release takes nothing or X Y");
        // Without a point the button goes up where the pointer last was.
        if (rest.find_first_not_of(" \t") != std::string::npos) {
            std::string problem = words.point(pass.at);
            if (problem.empty()) {
                problem = words.end();
            }
            if (!problem.empty()) {
                return problem;
            }
        }
        // Moving and letting go are two passes: the control sees the pointer
        // arrive before it sees the button up.
        const ScriptPass& last = gesture.held.back();
        // After "press 10 10", "release 30 40" adds a held pass at 30,40 and then releases there;
        // a bare release adds no pass. last must not be used after the push_back, which may move
        // the elements.
        if (pass.at.x != last.at.x || pass.at.y != last.at.y) {
            gesture.held.push_back(pass);
        }
        gesture.release = pass;
        pressed = false;
        return "";
    }

    std::vector<ScriptStep>& steps;
    bool pressed = false;
    // The modifiers held during the current gesture's coming passes.
    ScriptKeys keys;
};

} // namespace

// Steps are appended to whatever the list already holds, and after a failure those of the earlier
// lines are still in it. An empty script succeeds and adds none.
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    Parser parser(steps);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number matches what a text editor shows.
        ++number;
        // Handles files with Windows line ends. A '\r' left in place would become part of a mark's
        // text and would make a bare release look as if a point followed.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string problem = parser.parseLine(line, number);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // An open gesture has only its provisional release, so a script that ends in the middle of one
    // is refused.
    if (parser.stillPressed()) {
        error = "the script ends with the button still down; add a release";
        return false;
    }
    return true;
}
