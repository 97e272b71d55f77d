// A script's gesture played into the module's headless window: the press is
// sent at once, and every later pass of the tracking loop that the press
// starts is one step of the window's scripted timeline.
#pragma once

#include "script.h"

struct HeadlessParent;

// Plays step (an ActGesture) into the window published in parent; false when
// there is none, that is when the editor is closed.
bool replayGesture(HeadlessParent& parent, const ScriptStep& step);
