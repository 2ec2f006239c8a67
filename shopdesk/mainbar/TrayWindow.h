#pragma once

#include "MultiLayerBitmapWindow.h"

#include <functional>
#include <memory>

class PopupDismisser;

// The tray icon's menu: a drawn popup whose background picture shows the rows and whose
// highlight follows the pointer. The chosen row reaches the owner as an item id. The signed-in
// menu has six rows, the signed-out menu the exit row alone.
class TrayWindow : public MultiLayerBitmapWindow
{
public:
    enum ItemId : int
    {
        ITEM_ONLINE = 11001,
        ITEM_BUSY = 11002,
        ITEM_AWAY = 11003,
        ITEM_SETTINGS = 11004,
        ITEM_LOGOUT = 11005,
        ITEM_EXIT = 11006,
    };
    static constexpr int BackgroundLayer = 1;
    static constexpr int HighlightLayer = 0;

    TrayWindow();
    TrayWindow(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = 0, const wxString& name = "TrayWindow");
    ~TrayWindow() override;

    // Sizes the popup to the background picture; the area around the pictures is white.
    void FitToBackground();
    void SetSelectHandler(std::function<void(int)> handler) { selectHandler_ = std::move(handler); }
    // Shows the popup with its top-left corner at `screenPoint`.
    void Popup(const wxPoint& screenPoint);
    void Dismiss();

    // The pointer's doings, in client coordinates.
    void PointerMoved(const wxPoint& point);
    void LeftPressed(const wxPoint& point);
    void LeftReleased(const wxPoint& point);

    int GetChosenId() const { return chosenId_; }

    // Set by the owner before use: the menu of a user who is not logged in.
    bool signedOut = false;

private:
    void Init();
    wxRect BackgroundRect();
    DetailImage* Highlight() { return getBitmap(HighlightLayer, 0); }
    bool Inside(const wxPoint& point) const { return GetClientRect().Contains(point); }
    void ChooseSignedIn(int offset);
    void ChooseSignedOut(int offset);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // A menu takes the pointer and the keyboard while it shows, as a desktop menu does: a press
    // on the desktop or another program, or Escape, reaches it and closes it.
    void GrabInput();
    void ReleaseInput();
    void Withdraw();
    static int OnGrabbedKey(void* widget, void* event, void* self);
    // Whether the toolkit is handing out a pointer press right now.
    static bool HandlingAPress();

    std::function<void(int)> selectHandler_;
    int chosenId_ = 0;
    bool pressed_ = false;
    bool grabbed_ = false;
    std::unique_ptr<PopupDismisser> dismisser_;
};
