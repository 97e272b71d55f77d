// The X11 window the editor module made inside the host's window: what an
// X11 user interface hands its host as its widget.
#pragma once

// The child of `parent` (an X11 window id), or 0 when none appears within a
// second. The module makes its window on a connection of its own, so it is
// looked for on another one.
unsigned long editorWindowIn(unsigned long parent);
