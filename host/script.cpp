#include "script.h"

#include <cstdlib>
#include <sstream>

namespace {

bool readInt(std::istringstream& words, int& out) {
    std::string word;
    if (!(words >> word))
        return false;
    char* end = nullptr;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || value < -1000000 || value > 1000000)
        return false;
    out = static_cast<int>(value);
    return true;
}

bool readFloat(std::istringstream& words, float& out) {
    std::string word;
    if (!(words >> word))
        return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return *end == '\0';
}

bool readPoint(std::istringstream& words, ScriptPoint& point) {
    return readInt(words, point.x) && readInt(words, point.y);
}

bool atEnd(std::istringstream& words) {
    std::string rest;
    return !(words >> rest);
}

bool readModifiers(std::istringstream& words, ScriptStep& step, std::string& bad) {
    std::string word;
    while (words >> word) {
        if (word == "right")
            step.rightButton = true;
        else if (word == "ctrl")
            step.ctrl = true;
        else if (word == "shift")
            step.shift = true;
        else if (word == "alt")
            step.alt = true;
        else {
            bad = word;
            return false;
        }
    }
    return true;
}

class Parser {
  public:
    explicit Parser(std::vector<ScriptStep>& steps) : steps(steps) {}

    // Empty on success, else what is wrong with the line.
    std::string parseLine(const std::string& text, int line) {
        std::istringstream words(text);
        std::string command;
        if (!(words >> command) || command[0] == '#')
            return "";
        ScriptStep step;
        step.line = line;
        if (command == "drag" || command == "hold" || command == "release") {
            if (!pressed)
                return command + " needs a press before it";
            ScriptStep& gesture = steps[static_cast<std::size_t>(pressAt)];
            ScriptPoint point = gesture.held.back();
            if (command == "drag") {
                if (!readPoint(words, point) || !atEnd(words))
                    return "drag needs X Y";
                gesture.held.push_back(point);
            } else if (command == "hold") {
                int passes = 0;
                if (!readInt(words, passes) || passes < 0 || passes > 100000 || !atEnd(words))
                    return "hold needs a number of passes";
                gesture.held.insert(gesture.held.end(), static_cast<std::size_t>(passes), point);
            } else {
                std::string rest;
                std::getline(words, rest);
                std::istringstream where(rest);
                if (rest.find_first_not_of(" \t") != std::string::npos &&
                    (!readPoint(where, point) || !atEnd(where)))
                    return "release takes nothing or X Y";
                if (!(point.x == gesture.held.back().x && point.y == gesture.held.back().y))
                    gesture.held.push_back(point);
                pressed = false;
            }
            return "";
        }
        if (pressed)
            return command + " while the button is still down; release it first";
        if (command == "press" || command == "click" || command == "double") {
            step.action = ActGesture;
            step.doubleClick = command == "double";
            std::string bad;
            if (!readPoint(words, step.at))
                return command + " needs X Y";
            if (!readModifiers(words, step, bad))
                return "unknown modifier " + bad;
            step.held.push_back(step.at);
            steps.push_back(step);
            if (command == "press") {
                pressed = true;
                pressAt = static_cast<int>(steps.size()) - 1;
            }
            return "";
        }
        if (command == "move") {
            step.action = ActMove;
            if (!readPoint(words, step.at) || !atEnd(words))
                return "move needs X Y";
        } else if (command == "wait" || command == "program" || command == "note-on" ||
                   command == "note-off" || command == "voices") {
            step.action = command == "wait"       ? ActWait
                          : command == "program"  ? ActProgram
                          : command == "note-on"  ? ActNoteOn
                          : command == "note-off" ? ActNoteOff
                                                  : ActVoices;
            if (!readInt(words, step.number) || step.number < 0 || !atEnd(words))
                return command + " needs one number of 0 or more";
        } else if (command == "automate") {
            step.action = ActAutomate;
            if (!readInt(words, step.number) || !readFloat(words, step.value) || !atEnd(words))
                return "automate needs INDEX VALUE";
        } else if (command == "open" || command == "close") {
            step.action = command == "open" ? ActOpen : ActClose;
            if (!atEnd(words))
                return command + " takes nothing";
        } else if (command == "snapshot") {
            step.action = ActSnapshot;
            if (!(words >> step.text) || !atEnd(words))
                return "snapshot needs one file name";
        } else {
            return "unknown command " + command;
        }
        steps.push_back(step);
        return "";
    }

    bool stillPressed() const { return pressed; }

  private:
    std::vector<ScriptStep>& steps;
    bool pressed = false;
    int pressAt = 0;
};

} // namespace

bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    Parser parser(steps);
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string problem = parser.parseLine(line, number);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    if (parser.stillPressed()) {
        error = "the script ends with the button still down; add a release";
        return false;
    }
    return true;
}
