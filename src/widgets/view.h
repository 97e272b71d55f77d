// The panel is a tree of views. A view is a rectangle that draws itself,
// owns its children through reference counts, receives mouse presses,
// double clicks and moves, keeps a one-level focus and takes part in the
// incremental repaint. The root of the tree (a view built with a parent
// window) also owns the platform window and the screen canvas.
//
// Dispatch is re-entrant: a control's mouseDown runs its own tracking loop
// and pumps window messages through modalIdle, so events and repaints pass
// through the tree while that press is still being handled, and a view may be
// removed from the tree by its own handler. Every child is held by a
// ScopedRetain while one of its handlers runs (walkChildrenHeld).
#pragma once

#include <cstddef>
#include <cstdint>

#include "widgets/modal_owner.h"
#include "widgets/rect.h"
#include "window/window.h"

class Canvas;

// A view's "must be redrawn" flag, used as a plain bool. Every mark of any
// view counts in one number shared by all of them, so a root that found
// nothing to repaint knows in O(1), while that number stands, that this is
// still so: nothing can come to need a repaint without some view being
// marked (being shown or added marks it too).
class DirtyFlag {
  public:
    DirtyFlag() = default;
    DirtyFlag(const DirtyFlag&) = delete;
    DirtyFlag& operator=(bool on) {
        set = on;
        if (on) {
            ++marks;
        }
        return *this;
    }
    DirtyFlag& operator=(const DirtyFlag& other) { return *this = other.set; }
    operator bool() const { return set; }
    static std::uint64_t marksSoFar() { return marks; }

  private:
    bool set = false;
    inline static std::uint64_t marks = 0;
};

// The root's window and canvas, built on the stack for each event and each
// repaint and handed to every drawing and mouse operation. Owns neither.
struct ViewContext {
    Window* window;
    Canvas* canvas;
};

class View {
  public:
    // bounds are relative to the future parent until the view is added.
    // With a parent window handle the view becomes a root: it creates its own
    // window and screen canvas of its size inside that parent, and owner is
    // asked to idle while a control tracks the mouse. Widgets pass neither.
    View(const Rect* bounds, void* parentWindow, ModalOwner* owner);
    virtual ~View();

    // Draws the backdrop, then the visible children oldest first; the root
    // then presents its whole bounds. Paints no pixels of its own.
    virtual void draw(ViewContext* ctx);
    // True when the press was taken by this view or one of its children.
    virtual bool mouseDown(ViewContext* ctx, const PointPayload* pt);
    virtual bool doubleClick(ViewContext* ctx, const PointPayload* pt, bool rightButton);
    virtual bool mouseMove(ViewContext* ctx, const PointPayload* pt);
    virtual void focusGained(ViewContext* ctx);
    virtual void focusLost(ViewContext* ctx);
    // Lets every child update; the root then repaints what is dirty. The walk
    // is left out while no view of a class with its own update exists
    // (update_hooks.h), and the search for dirty views while nothing was
    // marked since the last one found none: both would do nothing.
    virtual void update();

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Views made with new live in storage that dropped views leave for the
    // next ones of their size (view_storage.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    void show();
    // Marks nothing dirty: whoever hides a view lying over others
    // invalidates that area.
    void hide();
    // Moves child into this view's coordinates and takes a reference on it.
    void addChild(View* child);
    // addChild, handing the creator's reference over to this view.
    void adoptChild(View* child);
    // Releases child if it is one of ours; anything else is left alone.
    void removeChild(View* child);
    void removeAllChildren();
    void moveBy(int dx, int dy);
    // Marks this view dirty and every visible child that meets r.
    void invalidate(const Rect* r);
    bool needsRepaint() const;
    // Redraws the dirty parts below this view; returns the area still to be
    // presented (pieces that did not join it were presented already).
    Rect repaintDirty(ViewContext* ctx);
    void dropFocus(ViewContext* ctx);
    // Gives child the focus as a press the child took does: the old focus
    // child loses it first, and a child no longer ours does not get it.
    void giveFocus(ViewContext* ctx, View* child);
    // The focus on the whole way from this view up to the root, each level
    // in the order a press this view took would give it.
    void takeFocusUpward(ViewContext* ctx);
    // A plain view under the children, made on first use.
    View* backdrop();
    void release();
    // Asks the root's owner to pump messages and repaint while a control
    // holds the mouse in its own loop. False when the panel went away during
    // the idle: the owner let go of the root (the editor was closed) or the
    // root's native window was destroyed. The loop must then end at once and
    // touch neither its context nor the tree above it; a control that may be
    // the tree's last holder keeps a reference on itself (ScopedRetain).
    bool modalIdle();

    // Edges included: one pixel more than the drawn area on the right and
    // at the bottom.
    bool contains(const PointPayload* pt) const;
    bool hasChild(const View* child) const;

    struct ChildLink {
        View* child;
        ChildLink* previous;
        ChildLink* next;
    };

    Rect bounds;
    Window* window = nullptr;
    Canvas* canvas = nullptr;
    ModalOwner* owner = nullptr;
    // Newest first; children.next is the first child's link.
    ChildLink children = {nullptr, nullptr, nullptr};
    View* parent = nullptr;
    View* trackedChild = nullptr;
    View* focusChild = nullptr;
    View* backdropView = nullptr;
    std::int32_t refCount = 1;
    DirtyFlag dirty;
    bool visible = false;
    bool focused = false;

  private:
    // The root's part: the platform window, its screen canvas and the event
    // handler that feeds window events into the tree.
    void createRootWindow(void* parentWindow);
    static int handleRootEvent(Window* window, std::uint32_t code, void* payload);

    ChildLink* findLink(const View* child) const;
    // A link to child for this view's list: the child's own one while no
    // other list holds it by that, else a new one. freeLink gives it back.
    static ChildLink* takeLink(View* child);
    static void freeLink(ChildLink* link);
    // The link a parent's list holds this view by, kept in the view so that
    // adding it to a list allocates nothing; a view in two lists at once
    // has a separate link for the second.
    ChildLink ownLink = {nullptr, nullptr, nullptr};
    bool ownLinkTaken = false;
    // Counts every link added to or taken from the children, so a walk can
    // tell in O(1) whether the list it holds a link of has changed.
    std::uint32_t childListChanges = 0;
    // On a root: DirtyFlag::marksSoFar() when needsRepaint last answered
    // false (0: never).
    std::uint64_t cleanAtMarks = 0;
    // Set when the view was first added, if its class may have an update of
    // its own; such views are counted while they live.
    bool classified = false;
    bool countedUpdateHook = false;
    // Offers the children, newest first, to visit(child), each held by a
    // ScopedRetain while visit runs: the visible children under pt, or every
    // child when pt is null. Answers true as soon as visit does; stops and
    // answers false when the visited child is no longer ours, because the tree
    // the walk was aimed at changed, or after the last child.
    template <class Visit> bool walkChildrenHeld(const PointPayload* pt, Visit visit);
    // Sends focusLost to the focus child and forgets it.
    void loseFocusChild(ViewContext* ctx);
    void releaseAllLinks();
};
