#pragma once

#include <wx/bitmap.h>
#include <wx/popupwin.h>

#include <memory>

class PopupDismisser;

// The small "copy" popup the history shows over selected text. A plain popup with the dismiss
// helper: a grabbing transient popup would stop the history's own motion, which is what
// dismisses this popup when the pointer leaves the selection.
class SelectOptionPopupWnd : public wxPopupWindow
{
public:
    SelectOptionPopupWnd();
    ~SelectOptionPopupWnd() override;

    // Creates the popup hidden, shaped after the theme's face picture.
    bool Create(wxWindow* parent);
    // Takes the face's size and, where the face has a mask, its outline.
    void SetFace(const wxBitmap& face);

    void Popup();
    void Dismiss();

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    bool IsOnFace(const wxPoint& pt) const;

    wxBitmap face;
    std::unique_ptr<PopupDismisser> dismisser;

    wxDECLARE_DYNAMIC_CLASS(SelectOptionPopupWnd);
    wxDECLARE_EVENT_TABLE();
};
