#pragma once

#include <wx/popupwin.h>

class TextMeasurer;

// A popup showing one line of text centred in a bordered box with rounded corners, sized to
// the text. Its owner places, shows and hides it.
class TipWindow : public wxPopupWindow
{
public:
    TipWindow();
    explicit TipWindow(wxWindow* parent);
    bool Create(wxWindow* parent);

    // These take effect at the next SetTip (size and outline) or paint.
    void SetPaddings(int left, int top, int right, int bottom);
    void SetBorderWidth(int width, double cornerRadius);
    void SetBorderColor(const wxColour& colour) { borderColour = colour; }

    // Stores the text and sizes the window and its outline to it.
    void SetTip(const wxString& text);
    wxString GetTip() const { return tip; }
    // The window size the current text needs with the current paddings and border.
    wxSize FitSize(const TextMeasurer& measurer) const;

private:
    void Init();
    void ResizeToFit();
    void ApplyOutline();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxString tip;
    int paddingLeft = 10;
    int paddingTop = 10;
    int paddingRight = 10;
    int paddingBottom = 10;
    int borderWidth = 1;
    double cornerRadius = 5.0;
    wxColour borderColour;

    wxDECLARE_DYNAMIC_CLASS(TipWindow);
    wxDECLARE_EVENT_TABLE();
};
