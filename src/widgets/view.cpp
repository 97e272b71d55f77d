#include "widgets/view.h"

#include "draw/canvas.h"
#include "widgets/scoped_retain.h"
#include "widgets/update_hooks.h"

namespace {

// Live views that were added somewhere and whose class may override update.
int updateHookViews = 0;

} // namespace

View::View(const Rect* bounds, void* parentWindow, ModalOwner* owner)
    : bounds(*bounds), owner(owner) {
    hide();
    if (parentWindow) {
        createRootWindow(parentWindow);
    }
    show();
}

View::~View() {
    hide();
    delete backdropView;
    delete canvas;
    canvas = nullptr;
    delete window;
    window = nullptr;
    releaseAllLinks();
    if (countedUpdateHook) {
        --updateHookViews;
    }
}

void View::show() {
    visible = true;
    dirty = true;
    trackedChild = nullptr;
    if (canvas) {
        canvas->drawEnabled = true;
    }
}

void View::hide() {
    visible = false;
    trackedChild = nullptr;
    if (canvas) {
        canvas->drawEnabled = false;
    }
}

void View::addChild(View* child) {
    // Only now is the child's class complete, and only views in a tree are
    // ever walked.
    if (!child->classified) {
        child->classified = true;
        child->countedUpdateHook = mayOverrideUpdate(*child);
        if (child->countedUpdateHook) {
            ++updateHookViews;
        }
    }
    child->moveBy(bounds.left, bounds.top);
    child->parent = this;
    child->dirty = true;
    child->refCount += 1;
    ChildLink* link = takeLink(child);
    *link = {child, &children, children.next};
    if (children.next) {
        children.next->previous = link;
    }
    children.next = link;
    ++childListChanges;
}

void View::adoptChild(View* child) {
    addChild(child);
    child->release();
}

void View::removeChild(View* child) {
    if (child == focusChild) {
        focusChild = nullptr;
    }
    if (child == trackedChild) {
        trackedChild = nullptr;
    }
    ChildLink* link = findLink(child);
    if (!link) {
        return;
    }
    link->previous->next = link->next;
    if (link->next) {
        link->next->previous = link->previous;
    }
    freeLink(link);
    ++childListChanges;
    child->release();
}

View::ChildLink* View::takeLink(View* child) {
    if (child->ownLinkTaken) {
        return new ChildLink;
    }
    child->ownLinkTaken = true;
    return &child->ownLink;
}

void View::freeLink(ChildLink* link) {
    if (link == &link->child->ownLink) {
        link->child->ownLinkTaken = false;
    } else {
        delete link;
    }
}

void View::removeAllChildren() {
    focusChild = nullptr;
    trackedChild = nullptr;
    releaseAllLinks();
}

// Unlinks each child before releasing it, so a child whose destruction
// reaches back into this list finds it consistent.
void View::releaseAllLinks() {
    while (ChildLink* link = children.next) {
        children.next = link->next;
        if (link->next) {
            link->next->previous = &children;
        }
        View* child = link->child;
        freeLink(link);
        ++childListChanges;
        child->release();
    }
}

void View::moveBy(int dx, int dy) {
    for (ChildLink* link = children.next; link; link = link->next) {
        link->child->moveBy(dx, dy);
    }
    bounds.left += dx;
    bounds.right += dx;
    bounds.top += dy;
    bounds.bottom += dy;
    if (backdropView) {
        backdropView->moveBy(bounds.left - backdropView->bounds.left,
                             bounds.top - backdropView->bounds.top);
    }
}

void View::invalidate(const Rect* r) {
    dirty = true;
    if (!meets(*r, bounds)) {
        return;
    }
    for (ChildLink* link = children.next; link; link = link->next) {
        if (link->child->visible) {
            link->child->invalidate(r);
        }
    }
}

bool View::needsRepaint() const {
    if (!visible) {
        return false;
    }
    if (dirty) {
        return true;
    }
    for (ChildLink* link = children.next; link; link = link->next) {
        if (link->child->needsRepaint()) {
            return true;
        }
    }
    return false;
}

void View::draw(ViewContext* ctx) {
    if (backdropView) {
        backdropView->draw(ctx);
    }
    dirty = false;
    ChildLink* last = &children;
    while (last->next) {
        last = last->next;
    }
    for (ChildLink* link = last; link != &children; link = link->previous) {
        if (link->child->visible) {
            link->child->draw(ctx);
        }
    }
    if (!parent && ctx && ctx->canvas) {
        ctx->canvas->present(bounds.left, bounds.top, bounds.right - 1, bounds.bottom - 1);
    }
}

Rect View::repaintDirty(ViewContext* ctx) {
    if (dirty || backdropView) {
        draw(ctx);
        return bounds;
    }
    // Starts empty with both pairs of edges exchanged, so that only a child
    // covering this whole view joins it; every other child is shown by itself.
    Rect acc = {bounds.right, bounds.bottom, bounds.left, bounds.top};
    for (ChildLink* link = children.next; link; link = link->next) {
        View* child = link->child;
        if (!child->needsRepaint()) {
            continue;
        }
        const Rect r = child->repaintDirty(ctx);
        if (isEmpty(r)) {
            continue;
        }
        if (holds(acc, r)) {
            continue;
        }
        if (meets(acc, r)) {
            acc = joined(acc, r);
        } else if (ctx->canvas) {
            ctx->canvas->present(r.left, r.top, r.right - 1, r.bottom - 1);
        }
    }
    return acc;
}

bool View::contains(const PointPayload* pt) const {
    return holdsPoint(bounds, pt->x, pt->y);
}

bool View::hasChild(const View* child) const {
    return findLink(child) != nullptr;
}

View::ChildLink* View::findLink(const View* child) const {
    for (ChildLink* link = children.next; link; link = link->next) {
        if (link->child == child) {
            return link;
        }
    }
    return nullptr;
}

void View::loseFocusChild(ViewContext* ctx) {
    ScopedRetain lost(focusChild);
    lost->focusLost(ctx);
    if (focusChild == lost.get()) {
        focusChild = nullptr;
    }
}

// A handler may pump messages that remove its own view, or this one, from the
// tree. Every level of a dispatch holds the child it called into, so each view
// on the way down outlives the call; the walk only goes on from a child that is
// still linked here. Links are deleted only by changes that count themselves,
// so while the count stands the visited child's link is still ours; only after
// a change is the child looked up again.
template <class Visit> bool View::walkChildrenHeld(const PointPayload* pt, Visit visit) {
    for (ChildLink* link = children.next; link;) {
        View* child = link->child;
        if (pt && (!child->visible || !child->contains(pt))) {
            link = link->next;
            continue;
        }
        ScopedRetain held(child);
        const std::uint32_t changes = childListChanges;
        if (visit(child)) {
            return true;
        }
        if (childListChanges != changes) {
            link = findLink(child);
            if (!link) {
                return false;
            }
        }
        link = link->next;
    }
    return false;
}

// When the offered child leaves the tree during its press, the press goes no
// further: the tree it was aimed at changed.
bool View::mouseDown(ViewContext* ctx, const PointPayload* pt) {
    const bool taken = walkChildrenHeld(pt, [&](View* child) {
        if (!child->mouseDown(ctx, pt)) {
            return false;
        }
        giveFocus(ctx, child);
        return true;
    });
    if (taken) {
        return true;
    }
    if (focusChild) {
        loseFocusChild(ctx);
    }
    return false;
}

void View::giveFocus(ViewContext* ctx, View* child) {
    if (focusChild && focusChild != child) {
        loseFocusChild(ctx);
    }
    // A child removed while handling the press must not become the focus
    // child: nothing would ever clear the pointer.
    if (!focusChild && hasChild(child)) {
        focusChild = child;
        child->focusGained(ctx);
    }
}

// Each level holds the child it hands the focus to, as the press's walk
// does; a level that loses the child on the way stops the climb.
void View::takeFocusUpward(ViewContext* ctx) {
    ScopedRetain held(this);
    for (View* child = this; View* above = child->parent; child = above) {
        ScopedRetain heldAbove(above);
        above->giveFocus(ctx, child);
        if (child->parent != above) {
            return;
        }
    }
}

bool View::doubleClick(ViewContext* ctx, const PointPayload* pt, bool rightButton) {
    return walkChildrenHeld(pt,
                            [&](View* child) { return child->doubleClick(ctx, pt, rightButton); });
}

bool View::mouseMove(ViewContext* ctx, const PointPayload* pt) {
    if (trackedChild && trackedChild->visible) {
        ScopedRetain tracked(trackedChild);
        if (tracked->mouseMove(ctx, pt)) {
            return true;
        }
    }
    trackedChild = nullptr;
    return walkChildrenHeld(pt, [&](View* child) {
        if (!child->mouseMove(ctx, pt)) {
            return false;
        }
        if (hasChild(child)) {
            trackedChild = child;
        }
        return true;
    });
}

void View::focusGained(ViewContext*) {
    focused = true;
}

void View::focusLost(ViewContext* ctx) {
    focused = false;
    if (focusChild && focusChild->focused) {
        loseFocusChild(ctx);
    }
    focusChild = nullptr;
}

void View::dropFocus(ViewContext* ctx) {
    if (focusChild) {
        loseFocusChild(ctx);
    }
    focusChild = nullptr;
    trackedChild = nullptr;
}

void View::update() {
    // Without a view that has an update of its own, the walk would call the
    // base update all the way down, and that does nothing below a root.
    if (updateHookViews > 0) {
        walkChildrenHeld(nullptr, [](View* child) {
            child->update();
            return false;
        });
    }
    // Only a real root can repaint: it alone has a canvas to draw into.
    if (parent || !canvas || cleanAtMarks == DirtyFlag::marksSoFar()) {
        return;
    }
    if (!needsRepaint()) {
        cleanAtMarks = DirtyFlag::marksSoFar();
        return;
    }
    ViewContext ctx = {window, canvas};
    const Rect r = repaintDirty(&ctx);
    if (!isEmpty(r)) {
        canvas->present(r.left, r.top, r.right - 1, r.bottom - 1);
    }
}

View* View::backdrop() {
    if (!backdropView) {
        backdropView = new View(&bounds, nullptr, nullptr);
        backdropView->parent = this;
    }
    return backdropView;
}

void View::release() {
    refCount -= 1;
    if (refCount <= 0) {
        delete this;
    }
}

// The root is held across the owner's idle so that it can be looked at
// afterwards. Every reference taken during the idle (dispatch, repaint) is
// given back before it returns, so a count lower than before means that a
// holder from outside let go: the editor closed the panel. Releasing the
// hold may then destroy the tree.
bool View::modalIdle() {
    View* root = this;
    while (root->parent) {
        root = root->parent;
    }
    if (!root->owner) {
        return true;
    }
    ScopedRetain hold(root);
    const std::int32_t held = root->refCount;
    root->owner->modalIdle();
    return root->refCount >= held && (!root->window || root->window->created);
}
