/*
 * A press checks the button and sends its event; painting centres the bitmap and the label on the
 * client height.
 */
#include "ShapedRadioButton.h"

#include "ScaledBitmap.h"

#include <wx/dc.h>

wxIMPLEMENT_DYNAMIC_CLASS(ShapedRadioButton, BitmapStateButton);

ShapedRadioButton::ShapedRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
{
    if (Create(parent, id, label, pos, size, style, wxDefaultValidator, name))
        SetBackgroundColour(parent->GetBackgroundColour());
}

bool ShapedRadioButton::OnPressed()
{
    SetValue(true);
    SendCommand(wxEVT_RADIOBUTTON, 1);
    return true;
}

void ShapedRadioButton::PaintBitmapAndLabel(wxDC& dc)
{
    const wxBitmap& bitmap = ValueBitmap();
    const int height = GetClientSize().y;
    // With a client height of 20 and a bitmap 13 high the top is 7 / 2 + 1 = 4.
    ScaledBitmap::Draw(dc, bitmap, 0, (height - bitmap.GetHeight()) / 2 + 1, true);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    const wxSize label = dc.GetTextExtent(GetLabel());
    const wxPoint labelAt(bitmap.GetWidth() + LabelSpacing, (height - label.y) / 2);
    dc.DrawText(GetLabel(), labelAt);
    // The mark stands one pixel outside the label; the intersection keeps it inside the window
    // when the label fills the height.
    DrawFocusMark(dc, wxRect(labelAt, label).Inflate(1).Intersect(wxRect(GetClientSize())), GetForegroundColour());
}
