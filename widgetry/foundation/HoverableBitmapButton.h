/*
 * Declares a button that takes its five state bitmaps in one call, keeps them in an array and
 * paints the one whose index fits the current state.
 */
#pragma once

#include "NonRectangularButton.h"

#include <wx/bitmap.h>

#include <array>

// Paints one of five bitmaps by state: disabled, pressed, focus, hover, normal.
class HoverableBitmapButton : public NonRectangularButton
{
public:
    // Creates no window; the dynamic class macro needs this form to build the object by class
    // name.
    HoverableBitmapButton() = default;
    HoverableBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                          const wxValidator& validator = wxDefaultValidator, const wxString& name = wxButtonNameStr);

    void SetBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& focus, const wxBitmap& pressed,
                    const wxBitmap& disabled);

private:
    // The order of the arguments of SetBitmaps.
    enum BitmapIndex { NormalBitmap, HoverBitmap, FocusBitmap, PressedBitmap, DisabledBitmap, BitmapCount };

    int CurrentBitmapIndex() const;
    void OnPaint(wxPaintEvent& event);

    // Indexed by BitmapIndex. BitmapCount comes last and so equals 5; a new state must go before
    // it.
    std::array<wxBitmap, BitmapCount> m_bitmaps;

    wxDECLARE_DYNAMIC_CLASS(HoverableBitmapButton);
    wxDECLARE_EVENT_TABLE();
};
