#pragma once

#include <functional>
#include <memory>

#include <wx/weakref.h>

#include "MultiLayerBitmapWindow.h"

class PopupDismisser;

// The presence list that opens under the presence button: online, busy and away rows on one
// background picture, the row under the pointer highlighted. It takes no mouse grab: a press
// outside it closes it and still reaches the window under the pointer, except a press on its
// anchor button, which leaves it open.
class PresenceStatusWindow : public MultiLayerBitmapWindow
{
public:
    PresenceStatusWindow();
    PresenceStatusWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0,
                         const wxString& name = "PresenceStatusWindow");
    ~PresenceStatusWindow() override;

    // The themed list for a presence button: the background and highlight pictures, sized to
    // them, reporting the chosen row (1 online, 2 busy, 3 away) to `handler`.
    static PresenceStatusWindow* CreateFor(wxWindow* parent, wxWindow* anchor, std::function<void(int)> handler);

    // Sizes the popup to its background (layer 1, index 0); the chosen row becomes 1.
    void FitToBackground();
    void SetSelectHandler(std::function<void(int)> handler) { selectHandler_ = std::move(handler); }
    void SetAnchor(wxWindow* anchor) { anchor_ = anchor; }
    // Shows the popup with its top-left corner at the screen point.
    void Popup(const wxPoint& screenPoint);
    // Opens over the anchor's lower-right corner; an open list stays as it is.
    void PopupUnderAnchor();
    void Dismiss();

    int GetChosenIndex() const { return chosenIndex_; }
    // The row of a pointer `y` pixels below the background's top.
    static int RowAt(int offsetFromTop);

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnDismissPress();
    void BlendHighlight();
    wxRect BackgroundRect();

    std::function<void(int)> selectHandler_;
    wxWeakRef<wxWindow> anchor_;
    int chosenIndex_ = 1;
    bool pressed_ = false;
    std::unique_ptr<PopupDismisser> dismisser_;
};
