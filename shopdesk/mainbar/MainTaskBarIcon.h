#pragma once

#include "ThemeBitmap.h"
#include "bus/UiUpdateBase.h"

#include <wx/icon.h>
#include <wx/taskbar.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <map>

#include "mainbar/TrayWindow.h"

// Module 5: the program's icon in the tray. It shows the account's presence, the disabled
// pictures while the connection is lost, and blinks while a chat message waits. A click brings
// up the chat window, the main bar or the login window; a right click opens the drawn menu.
class MainTaskBarIcon : public wxTaskBarIcon, public UiUpdateBase
{
public:
    static constexpr int BlinkFrameKey = 7;
    static constexpr int DefaultBlinkInterval = 500;

    MainTaskBarIcon();
    ~MainTaskBarIcon() override;

    bool Update(UiParam* param) override;
    void Close() override;

    void LoadIcons(bool disabled);
    void SetStatusIcon(int key);

    // The click of the icon (the desktop reports every left click of a tray icon as a double
    // click) and the right click that opens the menu.
    void OnActivate();
    void OnMenuRequest();
    void OnMenuItem(int itemId);

    void SetBlinkInterval(int milliseconds) { blinkInterval_ = milliseconds; }
    int GetBlinkInterval() const { return blinkInterval_; }
    bool IsBlinking() const { return blinkTimer_.IsRunning(); }
    int GetCurrentKey() const { return currentKey_; }
    // The theme picture the icon shows now.
    ThemeBitmap GetShownBitmap() const { return shownBitmap_; }
    TrayWindow* GetMenu(bool signedIn) const { return signedIn ? signedInMenu_.get() : signedOutMenu_.get(); }

private:
    void ShowIcon(int key);
    void ShowSignedOut();
    void OnBlinkTick(wxTimerEvent& event);
    void StartBlinking();
    void StopBlinking();
    TrayWindow* EnsureMenu(bool signedIn, wxWindow* parent);
    static wxPoint MenuPosition(const wxPoint& pointer, const wxSize& menu);
    void AskLogout();
    void DestroyMenus();

    int blinkInterval_ = DefaultBlinkInterval;
    std::map<int, wxIcon> icons_;
    std::map<int, ThemeBitmap> bitmaps_;
    int currentKey_ = 1;
    ThemeBitmap shownBitmap_ = ThemeBitmap::TrayOffline;
    wxTimer blinkTimer_;
    bool blinkPhase_ = false;
    // The menus are children of the program's top window; the references notice when it took
    // them along.
    wxWeakRef<TrayWindow> signedOutMenu_;
    wxWeakRef<TrayWindow> signedInMenu_;
};
