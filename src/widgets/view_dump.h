// A description of a view tree as JSON Lines, for tools that check what the
// panel holds without reading its pixels: one object per view, depth first —
// a view, then its backdrop, then its children oldest first, the order they
// are drawn in. Every line has the view's depth (the top view 0), its role
// ("root" for the top view, "backdrop" or "child"), the toolkit class it is
// (the most derived one), its absolute bounds and its visible, focused and
// dirty flags, then the fields of its class. Colours are "0xAARRGGBB"
// strings, floats carry nine significant digits so that they read back
// exactly, and text bytes outside printable ASCII are written as \u00XX, so
// every byte reads back as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/headless/headless_parent.h"

class View;

// One line per view, without line ends.
std::vector<std::string> dumpViewTree(const View& top);

// What the root publishes in a headless parent record: the dump of the tree
// whose root owns parent's window.
std::int32_t dumpHeadlessViews(HeadlessParent* parent, HeadlessLineSink sink, void* context);
