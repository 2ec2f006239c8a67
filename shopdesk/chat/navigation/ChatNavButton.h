#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include "BitmapLabelButtonRender.h"

// A button of the navigation column's narrow strip: a picture over its label, a backdrop
// while selected and, on the messages button, a badge with the number of conversations that
// wait. It reacts on button down, so switching pages feels immediate.
class ChatNavButton : public wxWindow
{
public:
    static constexpr int NormalStatus = BUTTON_STATUS_NORMAL;
    static constexpr int SelectedStatus = BUTTON_STATUS_PRESSED;
    // Where the badge picture stands inside the button.
    static constexpr int BadgeLeft = 21;
    static constexpr int BadgeTop = 4;

    ChatNavButton();
    ChatNavButton(wxWindow* parent, wxWindowID id, const wxString& label);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label);

    BitmapLabelButtonRender& GetRender() { return render_; }
    void SetSelectedBitmap(const wxBitmap& bitmap) { selectedBackdrop_ = bitmap; }
    void SetStatus(int status);
    int GetStatus() const { return render_.GetStatus(); }
    void SetBadgeBitmap(const wxBitmap& bitmap) { badgeBitmap_ = bitmap; }
    void SetBadgeCount(int count) { badgeCount_ = count; }
    int GetBadgeCount() const { return badgeCount_; }

    void SetLabel(const wxString& label) override;

    // The badge's text: empty without a count, "..." from 100 on.
    static wxString BadgeText(int count);
    // Where the badge text starts: centred on the badge picture, "..." two pixels higher.
    static wxPoint BadgeTextPosition(const wxSize& badge, const wxSize& text, bool ellipsis);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void PaintBadge(wxDC& dc);

    wxBitmap selectedBackdrop_;
    BitmapLabelButtonRender render_;
    int badgeCount_ = 0;
    wxBitmap badgeBitmap_;

    wxDECLARE_DYNAMIC_CLASS(ChatNavButton);
    wxDECLARE_EVENT_TABLE();
};
