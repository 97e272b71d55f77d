/*
 * Finds the parameter a MIDI controller drives, and gives a free controller the last touched
 * parameter, which is then used up.
 */
#include "synth/controller_map.h"

int ControllerMap::route(int controller) {
    if (controller < 0 || controller >= static_cast<int>(parameters.size())) {
        return -1;
    }
    // A reference, so the assignment below is remembered in the map.
    int& parameter = parameters[static_cast<std::size_t>(controller)];
    if (parameter < 0 && lastTouched >= 0) {
        // One touch teaches one controller.
        parameter = lastTouched;
        lastTouched = -1;
    }
    return parameter;
}
