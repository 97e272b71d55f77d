/*
 * Loads three system DLLs at run time, looks up six functions in them and joins the calling thread
 * to a single-threaded apartment. The forwarding methods call through the stored pointers without
 * checking them, so usable() must have returned true before one is called. The destructor leaves
 * the apartment first and then frees the libraries.
 */
#include "window/win32/ole_access.h"

#include <initializer_list>

namespace {

// A library that did not load and a function it lacks both end as a null pointer, so one check
// later covers both.
template <class Function> void resolve(HMODULE library, const char* name, Function& out) {
    out = library ? reinterpret_cast<Function>(
                        reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                  : nullptr;
}

} // namespace

OleAccess::OleAccess()
    : oleacc(LoadLibraryA("oleacc.dll")), ole32(LoadLibraryA("ole32.dll")),
      oleaut32(LoadLibraryA("oleaut32.dll")) {
    resolve(oleacc, "LresultFromObject", lresultFromObjectFn);
    resolve(oleacc, "AccessibleObjectFromWindow", accessibleObjectFromWindowFn);
    resolve(ole32, "CoInitializeEx", coInitializeExFn);
    resolve(ole32, "CoUninitialize", coUninitializeFn);
    resolve(ole32, "CoDisconnectObject", coDisconnectObjectFn);
    resolve(oleaut32, "SysAllocStringLen", sysAllocStringLenFn);
    if (!lresultFromObjectFn || !accessibleObjectFromWindowFn || !coInitializeExFn ||
        !coUninitializeFn || !coDisconnectObjectFn || !sysAllocStringLenFn) {
        // Leaving here keeps joinedApartment false, so the destructor never calls
        // coUninitializeFn, which may be null.
        return;
    }
    // S_FALSE: the host had joined already; each success is one membership
    // to give back. RPC_E_CHANGED_MODE: the thread is multithreaded.
    const HRESULT joined = coInitializeExFn(nullptr, COINIT_APARTMENTTHREADED);
    joinedApartment = SUCCEEDED(joined);
    ready = joinedApartment;
}

OleAccess::~OleAccess() {
    // This has to come before the FreeLibrary calls, because CoUninitialize is code inside
    // ole32.dll.
    if (joinedApartment) {
        coUninitializeFn();
    }
    for (HMODULE library : {oleaut32, ole32, oleacc}) {
        if (library) {
            FreeLibrary(library);
        }
    }
}

LRESULT OleAccess::lresultFromObject(REFIID iid, WPARAM wParam, IUnknown* object) const {
    return lresultFromObjectFn(iid, wParam, object);
}

HRESULT OleAccess::windowObject(HWND window, IDispatch** out) const {
    return accessibleObjectFromWindowFn(window, static_cast<DWORD>(OBJID_WINDOW),
                                        __uuidof(IDispatch), reinterpret_cast<void**>(out));
}

void OleAccess::disconnect(IUnknown* object) const {
    coDisconnectObjectFn(object, 0);
}

BSTR OleAccess::allocString(const wchar_t* chars, UINT len) const {
    return sysAllocStringLenFn(chars, len);
}
