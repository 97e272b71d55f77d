// What the editor's two pop-up lists (a choice's items and the program grid)
// share: the look of an item and the root a list is centred in.
#pragma once

#include "widgets/rect.h"

class Label;
class View;

// A small-font item in the accent colour on no body, tinted half-white
// while the pointer is over it.
Label* makeListItem(const Rect& bounds, const char* text);

// The top of the tree the view is in.
View* topOf(View* view);
