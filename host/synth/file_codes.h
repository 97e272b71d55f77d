// Results of the synthesizer's file commands as the editor reads them. The
// editor explains 0x4003 on a program load as an unsupported version and
// every 0x40xx on a bank load as an invalid version, so the other faults of a
// load stay out of 0x40xx and show as their number; a save shows any fault as
// its number.
#pragma once

enum FileCode : int {
    FileOk = 0,
    // Wave file faults, each with its own message in the editor.
    WaveNoFormatChunk = 0x4001,
    WaveNotPcm = 0x4002,
    WaveBadRiffHeader = 0x4003,
    WaveNotWave = 0x4004,
    WaveBadFormat = 0x4005,
    WaveNot8Or16Bit = 0x4011,
    WaveNotMono = 0x4012,
    WaveTooLarge = 0x4013,
    WaveDataError = 0x4021,
    // A name that is empty, leaves the program folder or names no file.
    FileBadName = 0x4100,
    // Program and bank files.
    FileUnsupportedVersion = 0x4003,
    FileNotFound = 0x5001,
    FileNotVorn = 0x5002,
    FileMalformed = 0x5003,
    FileWriteFailed = 0x5004,
    // The name is there but is no file that can be read (a folder, say).
    FileUnreadable = 0x5005,
    // Saves only: the settings keep the program folder write-protected.
    FileWriteProtected = 0x4002,
};
