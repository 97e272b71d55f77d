/*
 * Turns the command line into a HostOptions and prints the usage text. parseOptions starts from
 * the default settings, walks the arguments from left to right and hands structured values to
 * small parsers, which store a value once all of it has proved good. After the walk it refuses
 * combinations that cannot work together, and last it checks the paths against the file system.
 * The first mistake ends the parse: the helper or parseOptions itself puts a message in error, and
 * false travels back to the caller.
 */
#include "options.h"

#include "synth/command_names.h"
#include "synth/parameter_table.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

// The text is a printf format whose single %s takes the default program folder, so a literal
// percent sign added here must be doubled. The temporary string behind c_str() lives until the
// call has returned.
void printUsage() {
    std::printf("usage: vorn-host [options]\n"
                "  Opens the editor in a window of its own, as a music host would, with the\n"
                "  reference synthesizer behind it. Without a display it renders a snapshot.\n"
                "  --programs DIR     folder for program and bank files (default %s)\n"
                "  --wave FILE        wave file that the editor's wav button loads\n"
                "  --read-only        the program folder is write-protected: saves fail\n"
                "                     with 0x4002 and write nothing\n"
                "  --force-result CMD=CODE\n"
                "                     the synthesizer answers vendor command CMD (as the log\n"
                "                     names it, e.g. CmdLoadInstrument) with CODE (decimal or\n"
                "                     0x hex, may be negative) instead of doing the work;\n"
                "                     may be given again for other commands\n"
                "  --steps INDEX=N    parameter INDEX reports N steps (0: no properties);\n"
                "                     may be given again for other parameters\n"
                "  --log FILE         write every call between editor and synthesizer here\n"
                "  --seconds N        quit by itself after N seconds\n"
                "  --title TEXT       title of the host's window (default vorn-host)\n"
                "  --sweep INDEX      in a window: the host automates parameter INDEX, every\n"
                "                     100 ms an eighth higher, from 0 to 1 and from 0 again\n"
                "  --snapshot OUT.png run the editor without a display and write its screen\n"
                "  --script FILE      with --snapshot: replay the input and synthesizer events\n"
                "                     in FILE first\n"
                "  --views FILE       with --snapshot: write the editor's view tree as it is at\n"
                "                     the final snapshot to FILE, one JSON line per view\n"
                "  --help             this text\n"
                "  --version          the release of vorn this host belongs to\n"
                "Exit status: 0 done, 1 the editor or a script failed while running,\n"
                "2 a bad option or a script that cannot be read or parsed.\n",
                defaultProgramFolder().string().c_str());
}

namespace {

// Each check returns an empty string when the path will do, else the
// problem, which the caller puts after the option and the path.

std::string existingFolder(const fs::path& path) {
    // The overload with an error code does not throw. A path that cannot be examined, for want of
    // permission for example, yields a status for which exists() is false, so it is reported as
    // missing too. Links are followed: a link to a folder passes.
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (!fs::exists(status)) {
        return "no such folder";
    }
    return fs::is_directory(status) ? "" : "not a folder";
}

// The folder test gives the commonest mix-up its own message; the last test would refuse a folder
// as well, and it also turns away devices and pipes.
std::string existingFile(const fs::path& path) {
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (!fs::exists(status)) {
        return "no such file";
    }
    if (fs::is_directory(status)) {
        return "a folder, not a file";
    }
    return fs::is_regular_file(status) ? "" : "not a regular file";
}

// A file the host will create or replace.
std::string writableFile(const fs::path& path) {
    // The file itself need not exist, but its folder must, since nothing here creates folders. For
    // shots/out.png the folder tested is shots; a bare out.png has an empty parent, means the
    // current directory and needs no test.
    std::error_code failure;
    if (fs::is_directory(path, failure)) {
        return "a folder, not a file";
    }
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, failure)) {
        return "there is no folder " + folder.string() + " to write it in";
    }
    return "";
}

// Opening for appending creates the file without emptying one that is there;
// whoever writes it later starts it afresh.
std::string openableForWriting(const fs::path& path) {
    std::FILE* file = std::fopen(path.string().c_str(), "ab");
    if (!file) {
        return std::string("cannot be written (") + std::strerror(errno) + ")";
    }
    std::fclose(file);
    return "";
}

// The caller has already run the check and passes its result as problem, so this merely builds the
// message, for example "--wave a.wav: no such file". An empty problem leaves error untouched.
bool checkPath(const char* option, const fs::path& path, const std::string& problem,
               std::string& error) {
    if (problem.empty()) {
        return true;
    }
    error = std::string(option) + " " + path.string() + ": " + problem;
    return false;
}

// Every path given is checked before anything runs, so that a mistake is
// reported at once instead of going unnoticed until the path is used.
bool checkPaths(const HostOptions& options, bool programsGiven, std::string& error) {
    const SynthSettings& settings = options.settings;
    // The default folder is not checked: its absence stops the host from starting only when the
    // user named that folder with --programs.
    if (programsGiven && !checkPath("--programs", settings.programFolder,
                                    existingFolder(settings.programFolder), error)) {
        return false;
    }
    if (!settings.waveFile.empty() &&
        !checkPath("--wave", settings.waveFile, existingFile(settings.waveFile), error)) {
        return false;
    }
    if (!options.scriptPath.empty() &&
        !checkPath("--script", options.scriptPath, existingFile(options.scriptPath), error)) {
        return false;
    }
    if (!options.snapshotPath.empty() &&
        !checkPath("--snapshot", options.snapshotPath, writableFile(options.snapshotPath), error)) {
        return false;
    }
    if (!options.viewsPath.empty() &&
        !checkPath("--views", options.viewsPath, writableFile(options.viewsPath), error)) {
        return false;
    }
    // This check can create the file, so it comes after all the others: a mistake in another
    // option then leaves no new, empty log behind.
    if (!settings.callLogPath.empty()) {
        std::string problem = writableFile(settings.callLogPath);
        // The folder test goes first because it names the cause more clearly than the system's
        // error text, and the file is opened only if that test found nothing wrong.
        if (problem.empty()) {
            problem = openableForWriting(settings.callLogPath);
        }
        if (!checkPath("--log", settings.callLogPath, problem, error)) {
            return false;
        }
    }
    return true;
}

// NAME=VALUE split at the first '='.
bool splitPair(const std::string& value, std::string& name, std::string& rest) {
    // Both sides must be non-empty: "41", "=3" and "41=" all fail and leave name and rest as they
    // were. Later '=' signs belong to the value, so "a=b=c" gives "a" and "b=c".
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
        return false;
    }
    name = value.substr(0, equals);
    rest = value.substr(equals + 1);
    return true;
}

// Splits the pair, looks up the command's number by name, then parses the code. The settings
// change only after all three steps succeed, and a second entry for the same command replaces the
// first.
bool parseForcedResult(const std::string& value, SynthSettings& settings, std::string& error) {
    std::string name;
    std::string code;
    if (!splitPair(value, name, code)) {
        error = "--force-result needs CMD=CODE, e.g. CmdLoadInstrument=0x4010, not " + value;
        return false;
    }
    const std::optional<int> command = vendorCommandNumber(name);
    if (!command) {
        error = "--force-result: " + name +
                " is no vendor command; the names are those of the call log, e.g. "
                "CmdLoadInstrument, CmdSaveBank, CmdLoadWave, CmdVoiceCount, CmdVoiceHighlight";
        return false;
    }
    int result = 0;
    if (!parseResultCode(code, result)) {
        error = "--force-result " + name +
                ": CODE must be a 32-bit number in decimal or 0x hex, "
                "not " +
                code;
        return false;
    }
    settings.forcedResults[*command] = result;
    return true;
}

// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "12x" fails the end test, while "", " 3" and "+3" fail outright because it skips no spaces and
// takes no plus sign. A number too large for long long is reported through failure. The bounds
// must lie within int for the cast to keep the value; out is written on success only.
bool parseWhole(const std::string& text, long long low, long long high, int& out) {
    long long value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// For "41=3" the index text is "41" and the step text "3". The index is held to the parameter
// range before it is used as a key below, and 0 steps is a valid value with a meaning of its own,
// hence the lower bound of 0.
bool parseSteps(const std::string& value, SynthSettings& settings, std::string& error) {
    std::string indexText;
    std::string stepsText;
    int index = 0;
    int steps = 0;
    if (!splitPair(value, indexText, stepsText)) {
        error = "--steps needs INDEX=N, e.g. 41=3, not " + value;
        return false;
    }
    if (!parseWhole(indexText, 0, ParameterCount - 1, index)) {
        error = "--steps: INDEX must be a parameter from 0 to " +
                std::to_string(ParameterCount - 1) + ", not " + indexText;
        return false;
    }
    if (!parseWhole(stepsText, 0, INT_MAX, steps)) {
        error =
            "--steps " + indexText + ": N must be a whole number of 0 or more, not " + stepsText;
        return false;
    }
    settings.reportedSteps[index] = steps;
    return true;
}

} // namespace

// On failure options may be partly filled, so the caller must not use it. The same option given
// twice keeps the later value, as each branch simply assigns.
bool parseOptions(int argc, char** argv, HostOptions& options, std::string& error) {
    options.settings = defaultSynthSettings();
    bool programsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Returns at once, without looking at later arguments or at the paths. A mistake before it
        // still counts: "--bogus --help" is an error, "--help --bogus" prints the help.
        if (option == "--help" || option == "-h") {
            options.help = true;
            return true;
        }
        if (option == "--version") {
            options.version = true;
            return true;
        }
        if (option == "--read-only") {
            options.settings.writeProtected = true;
            continue;
        }
        // The options that take a value. An option added to the chain below must be listed here as
        // well, or it is refused as unknown; one listed here without a branch below would end up
        // in the last else and be read as --seconds.
        const bool known = option == "--programs" || option == "--wave" || option == "--log" ||
                           option == "--seconds" || option == "--snapshot" ||
                           option == "--script" || option == "--views" || option == "--title" ||
                           option == "--force-result" || option == "--steps" || option == "--sweep";
        if (!known) {
            error = "unknown option " + option + " (vorn-host --help lists the options)";
            return false;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        // Steps over the value, so that the loop does not take it for an option.
        const std::string value = argv[++i];
        if (option == "--programs") {
            options.settings.programFolder = value;
            programsGiven = true;
        } else if (option == "--wave") {
            options.settings.waveFile = value;
        } else if (option == "--log") {
            options.settings.callLogPath = value;
        } else if (option == "--snapshot") {
            options.snapshotPath = value;
        } else if (option == "--script") {
            options.scriptPath = value;
        } else if (option == "--views") {
            options.viewsPath = value;
        } else if (option == "--title") {
            options.title = value;
        } else if (option == "--force-result") {
            if (!parseForcedResult(value, options.settings, error)) {
                return false;
            }
        } else if (option == "--steps") {
            if (!parseSteps(value, options.settings, error)) {
                return false;
            }
        } else if (option == "--sweep") {
            if (!parseWhole(value, 0, ParameterCount - 1, options.sweepParameter)) {
                error = "--sweep: INDEX must be a parameter from 0 to " +
                        std::to_string(ParameterCount - 1) + ", not " + value;
                return false;
            }
        } else {
            // Of the known options only --seconds is left here. strtod stops at the first
            // character it cannot use, so "5s" fails because end points at the 's'. Writing the
            // range test as !(x > 0) refuses NaN along with zero and negative numbers, which x <=
            // 0 would let through.
            char* end = nullptr;
            options.seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(options.seconds > 0)) {
                error = "--seconds needs a positive number, not " + value;
                return false;
            }
        }
    }
    // The combinations are tested after the loop because options may come in any order: --script
    // may stand before the --snapshot it needs.
    if (!options.scriptPath.empty() && options.snapshotPath.empty()) {
        error = "--script replays only into a snapshot; add --snapshot OUT.png";
        return false;
    }
    // The parameter keeps its default of -1 unless --sweep was given, and 0 is a real index, hence
    // >= 0.
    if (options.sweepParameter >= 0 && !options.snapshotPath.empty()) {
        error = "--sweep automates in a window; a snapshot's script automates with automate INDEX "
                "VALUE";
        return false;
    }
    if (!options.viewsPath.empty() && options.snapshotPath.empty()) {
        error = "--views writes the view tree at the final snapshot; add --snapshot OUT.png";
        return false;
    }
    return checkPaths(options, programsGiven, error);
}
