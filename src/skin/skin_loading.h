// The two load-time steps of the module. They run from a static object when
// the module (or a program linking the module's code) starts and are undone
// in reverse order when it ends; calling them again rebuilds the objects.
#pragma once

// Builds defaultFont.
void loadDefaultFont();
void unloadDefaultFont();
// Computes the colours, draws every skin image and builds smallFont.
void loadSkin();
// Releases smallFont and the images in the reverse order of creation.
void unloadSkin();
