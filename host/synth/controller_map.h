// MIDI controller learning: after the user touches a control in the editor,
// the next controller that has no parameter yet takes that parameter.
#pragma once

#include <array>

class ControllerMap {
  public:
    // The editor changed this parameter.
    void touch(int parameter) { lastTouched = parameter; }

    // The parameter controller `controller` drives, learning it first if the
    // controller is free and a parameter was touched; −1 for none.
    int route(int controller);

    void forget() { parameters.fill(-1), lastTouched = -1; }

  private:
    std::array<int, 128> parameters = filled();
    int lastTouched = -1;

    static std::array<int, 128> filled() {
        std::array<int, 128> none;
        none.fill(-1);
        return none;
    }
};
