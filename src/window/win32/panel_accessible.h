// The IAccessible a window of class "ktwndms32" hands out for OBJID_CLIENT:
// the panel itself (child id 0, CHILDID_SELF) and, as simple children with
// the ids of the window's AccessibleTree, the items on view. Every answer
// is read from the tree at the time of the call, so it is never stale. It
// also enumerates its children (IEnumVARIANT), as AccessibleChildren asks.
//
// Clients in other processes may hold it after the window has gone: the
// window detaches it first, and from then on every call answers
// CO_E_OBJNOTCONNECTED.
#pragma once

#include <oleacc.h>
#include <windows.h>

#include <cstddef>

#include "window/accessible_tree.h"

class OleAccess;

class PanelAccessible final : public IAccessible, public IEnumVARIANT {
  public:
    PanelAccessible(Window* window, HWND hwnd, const OleAccess* ole);
    void detach();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: not offered beyond the interface itself; clients call the
    // IAccessible entries directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IEnumVARIANT, over the children as they are at each call.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override;

  private:
    ~PanelAccessible() = default;
    AccessibleTree* tree() const;
    // The item child names, or S_OK with none for the panel itself;
    // E_INVALIDARG for an id not on view, CO_E_OBJNOTCONNECTED once detached.
    HRESULT lookUp(const VARIANT& child, AccessibleItem& item, bool& self) const;
    // The frame of a question about one child: the answer's place must be
    // there and is cleared first, as callers expect even of a failure; then
    // answer(item, self) runs on the child looked up, or the look-up's
    // failure is the answer.
    template <class Out, class Answer>
    HRESULT aboutChild(const VARIANT& child, Out* out, Answer answer);
    template <class Answer> HRESULT aboutChild(const VARIANT& child, Answer answer);
    HRESULT textResult(const AccessibleText& text, BSTR* out) const;

    LONG references = 1;
    Window* window;
    HWND hwnd;
    const OleAccess* ole;
    std::size_t cursor = 0;
};
