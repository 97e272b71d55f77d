/*
 * Styles the labels that serve as list entries, and climbs the parent links from a view to its
 * root.
 */
#include "editor/list_items.h"

#include "draw/font.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/label.h"

Label* makeListItem(const Rect& bounds, const char* text) {
    auto* item = new Label(&bounds, text);
    item->font = &smallFont;
    item->textColor = colorAccent;
    item->background->body = false;
    item->highlightColor = 0x00FFFFFF;
    item->highlightOpParam = 128;
    item->hoverTracking = true;
    return item;
}

// A view without a parent is returned itself; view must not be null.
View* topOf(View* view) {
    while (view->parent) {
        view = view->parent;
    }
    return view;
}
