// The parts of OLE that answering a screen reader takes: oleacc.dll (the
// accessible object's marshalling and the standard window object above it),
// ole32.dll (the apartment, disconnecting the object) and oleaut32.dll (the
// strings a client frees). They are loaded on demand, when a client first
// asks a window for its accessible object, not imported: a host nobody
// reads with assistive technology never loads OLE for the editor, and the
// module's imports stay user32, gdi32 and kernel32.
//
// One OleAccess per window that answered. It holds one reference on each
// library and, when it could join the thread to a single-threaded
// apartment, that membership too; both are given back when it goes.
#pragma once

#include <oleacc.h>
#include <windows.h>

class OleAccess {
  public:
    OleAccess();
    ~OleAccess();
    OleAccess(const OleAccess&) = delete;
    OleAccess& operator=(const OleAccess&) = delete;

    // Every function was found and the thread is in a single-threaded
    // apartment, where the object's calls arrive through the thread's own
    // messages. A thread of the multithreaded apartment would get them on
    // other threads, which the panel cannot take.
    bool usable() const { return ready; }

    LRESULT lresultFromObject(REFIID iid, WPARAM wParam, IUnknown* object) const;
    HRESULT windowObject(HWND window, IDispatch** out) const;
    void disconnect(IUnknown* object) const;
    // A string for a client, from len wide characters; null when out of memory.
    BSTR allocString(const wchar_t* chars, UINT len) const;

  private:
    HMODULE oleacc = nullptr;
    HMODULE ole32 = nullptr;
    HMODULE oleaut32 = nullptr;
    bool joinedApartment = false;
    bool ready = false;

    LRESULT(WINAPI* lresultFromObjectFn)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* accessibleObjectFromWindowFn)(HWND, DWORD, REFIID, void**) = nullptr;
    HRESULT(WINAPI* coInitializeExFn)(LPVOID, DWORD) = nullptr;
    void(WINAPI* coUninitializeFn)() = nullptr;
    HRESULT(WINAPI* coDisconnectObjectFn)(LPUNKNOWN, DWORD) = nullptr;
    BSTR(WINAPI* sysAllocStringLenFn)(const OLECHAR*, UINT) = nullptr;
};
