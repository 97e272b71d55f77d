// The Win32 binding of Window: one window of class "ktwndms32", normally a
// child of the host's window, whose messages become numbered events.
#pragma once

#include "window/window.h"

#include <windows.h>

#include <memory>

class OleAccess;
class PanelAccessible;

namespace KTWND {

class MS32 : public Window {
  public:
    // parent may be null for a top-level window with caption and system menu.
    // On failure a message box says so and the object stays inert.
    MS32(HINSTANCE instance, HWND parent, const char* name, void* userData, int width, int height,
         WindowEventHandler handler);
    ~MS32() override;

    int pumpMessages(int code) override;
    void sleep(float milliseconds) override;
    void getCursorPos(int xy[2]) override;
    void setCursorPos(const int xy[2]) override;
    void getScreenRect(int rect[4]) override;
    void center() override;
    void applyRect() override;
    void updateKeyState() override;
    NativeHandle* getNativeHandle() override;
    // NotifyWinEvent for the client object: screen readers hook these.
    void noteAccessibleChange(AccessibleChange change, std::int32_t id) override;

    HINSTANCE instance;
    HWND hwnd;

  private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool hasParent() const;
    // WM_GETOBJECT for OBJID_CLIENT: the panel's IAccessible, made and OLE
    // loaded the first time; 0 when it cannot be given.
    LRESULT answerAccessible(WPARAM wParam);
    void dropAccessible();

    std::unique_ptr<OleAccess> ole;
    PanelAccessible* accessible = nullptr;
};

} // namespace KTWND
