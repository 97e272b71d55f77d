// The tags of the controls that report to the command listener: the
// header's command buttons and the program selector.
#pragma once

enum HeaderCommand : int {
    HcPreviousProgram = 0,
    HcNextProgram = 1,
    HcSelectProgram = 2, // the program selector, when its list closes
    HcLoadInstrument = 3,
    HcSaveInstrument = 4,
    HcLoadBank = 5,
    HcSaveBank = 6,
    HcLoadWave = 7,
    HcClearProgram = 8,
    HcMapController = 9,
};
