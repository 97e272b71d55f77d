// Runs xdotool on the X display Wine draws on, from a Windows test program.
// Wine starts Unix programs but cannot wait for them, so the shell leaves a
// file with xdotool's exit status behind (written whole, then renamed), and
// this waits for it with a deadline.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// xdotool's exit status, or -1 when it could not be started or did not end
// within 10 s.
inline int runXdotoolUnderWine(const std::string& arguments) {
    static int calls = 0;
    const std::string mark =
        "/tmp/vorn-xdotool-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++calls);
    std::string windowsMark = "Z:" + mark;
    for (char& c : windowsMark) {
        if (c == '/') {
            c = '\\';
        }
    }
    std::string command = "/bin/sh -c \"/usr/bin/xdotool " + arguments + "; echo $? >" + mark + ".part; mv " + mark +
                          ".part " + mark + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const DWORD end = GetTickCount() + 10000;
    while (GetFileAttributesA(windowsMark.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() > end) {
            return -1;
        }
        Sleep(2);
    }
    int status = -1;
    if (std::FILE* file = std::fopen(windowsMark.c_str(), "r")) {
        char text[8] = {};
        if (std::fgets(text, sizeof text, file)) {
            status = std::atoi(text);
        }
        std::fclose(file);
    }
    DeleteFileA(windowsMark.c_str());
    return status;
}
