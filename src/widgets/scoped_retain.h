// One extra reference on a view for as long as the guard lives. Whoever calls
// into a view that could be removed from its tree (or lose its last outside
// reference) during the call holds it this way, so the view outlives the call
// and the caller may still look at it afterwards; the release at the end of
// the scope destroys it if nothing else keeps it.
#pragma once

#include "widgets/view.h"

class ScopedRetain {
  public:
    explicit ScopedRetain(View* view) : view(view) { view->refCount += 1; }
    ~ScopedRetain() { view->release(); }

    ScopedRetain(const ScopedRetain&) = delete;
    ScopedRetain& operator=(const ScopedRetain&) = delete;

    View* operator->() const { return view; }
    View* get() const { return view; }

  private:
    View* const view;
};
