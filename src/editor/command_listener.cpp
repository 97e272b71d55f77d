// The header's command buttons and the program selector: the listener steps
// and selects programs, has the synthesizer load, save and clear (choosing
// files is the synthesizer's business) and tells the user what came of it in
// the two info lines.
#include "editor/command_listener.h"

#include <climits>
#include <cmath>

#include "editor/status_message.h"
#include "editor/synth_editor.h"

namespace {

// The program a selector's value stands for, truncated toward zero; a value
// beyond the integers gives the nearest one instead of undefined behaviour.
int programOfValue(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return INT_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// One program up or down, 0 and 127 wrapping round; unsigned, so that no
// index the synthesizer answers can overflow.
int steppedProgram(int program, unsigned step) {
    return static_cast<int>((static_cast<unsigned>(program) + step) & 127u);
}

// Applies the current program again, as after a load.
void reselect(const SynthCalls& synth) {
    synth.selectProgram(synth.getProgramIndex());
}

} // namespace

void CommandListener::valueChanged(ViewContext*, Control* control) {
    SynthEditor& e = *editor;
    const SynthCalls& synth = e.synthCalls;
    // Commands that may have changed the current program or its name leave
    // the header's program displays to the next idle.
    auto refresh = [&e] { e.lastProgram = -1; };
    StatusMessage message;
    switch (control->tag) {
    case HcPreviousProgram:
    case HcNextProgram:
        synth.selectProgram(
            steppedProgram(synth.getProgramIndex(), control->tag == HcNextProgram ? 1u : ~0u));
        synth.notifyDisplayChanged();
        refresh();
        return;
    case HcSelectProgram: {
        const int program = programOfValue(control->getValue());
        synth.selectProgram(program);
        message = setProgramMessage(program, synth.readProgramNameAt(0, program).chars);
        refresh();
        synth.notifyDisplayChanged();
        break;
    }
    case HcLoadInstrument: {
        const int result = synth.vendorCommand(CmdLoadInstrument, 0);
        if (result == 0) {
            reselect(synth);
        }
        message = loadInstrumentMessage(result, result == 0 ? synth.readProgramName().chars : "");
        refresh();
        synth.notifyDisplayChanged();
        break;
    }
    case HcSaveInstrument: {
        const int result = synth.vendorCommand(CmdSaveInstrument, 0);
        message = saveInstrumentMessage(result, result == 0 ? synth.readProgramName().chars : "");
        synth.notifyDisplayChanged();
        break;
    }
    case HcLoadBank: {
        const int result = synth.vendorCommand(CmdLoadBank, 0);
        if (result == 0) {
            reselect(synth);
        }
        message = loadBankMessage(result);
        refresh();
        synth.notifyDisplayChanged();
        break;
    }
    case HcSaveBank:
        message = saveBankMessage(synth.vendorCommand(CmdSaveBank, 0));
        synth.notifyDisplayChanged();
        break;
    case HcLoadWave: {
        SynthText name;
        const int result = synth.loadWave(name);
        if (result == 0) {
            reselect(synth);
        }
        message = loadWaveMessage(result, name.chars);
        break;
    }
    case HcClearProgram: {
        const int program = synth.getProgramIndex();
        synth.vendorCommand(CmdClearProgram, program);
        message = clearProgramMessage(program);
        reselect(synth);
        synth.notifyDisplayChanged();
        refresh();
        break;
    }
    case HcMapController:
        // The mapping is the synthesizer's: it learns the control the user
        // touches next through changeParameter. The mode only records that
        // the user asked, and stays on; the info lines explain it.
        e.ccMapMode = true;
        message = mapControllerMessage();
        break;
    default:
        return;
    }
    e.showInfo(message.line1.c_str(), message.line2.c_str());
}
