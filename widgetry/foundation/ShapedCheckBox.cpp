/*
 * A click flips the value and reports it with wxEVT_CHECKBOX; painting puts the bitmap for the
 * current value at the left and the label beside it.
 */
#include "ShapedCheckBox.h"

#include "ScaledBitmap.h"
#include "ThemeProvider.h"

#include <wx/dc.h>

wxIMPLEMENT_DYNAMIC_CLASS(ShapedCheckBox, BitmapStateButton);

ShapedCheckBox::ShapedCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    if (Create(parent, id, label, pos, size, style, wxDefaultValidator, name))
        SetBackgroundColour(parent->GetBackgroundColour());
}

void ShapedCheckBox::OnClicked()
{
    // The value changes before the event goes out, so the event carries the new state: a click on
    // a checked box sends 0.
    SetValue(!GetValue());
    SendCommand(wxEVT_CHECKBOX, GetValue() ? 1 : 0);
}

wxFont ShapedCheckBox::LabelFont() const
{
    if (m_labelFont.IsOk())
        return m_labelFont;
    return GetParent() ? GetParent()->GetFont() : GetFont();
}

void ShapedCheckBox::PaintBitmapAndLabel(wxDC& dc)
{
    wxColour colour = GetForegroundColour();
    wxBitmap bitmap = ValueBitmap();
    if (!IsEnabled())
    {
        // Greyed through the theme, which keeps the copy of a theme picture, so repaints do not
        // grey it again.
        bitmap = ThemeProvider::Instance()->GetDisabledBitmap(bitmap);
        colour = colour.MakeDisabled(255);
    }
    ScaledBitmap::Draw(dc, bitmap, 0, 2, true);
    dc.SetFont(LabelFont());
    dc.SetTextForeground(colour);
    const int labelX = bitmap.GetWidth() + LabelSpacing;
    dc.DrawText(GetLabel(), labelX, 1);
    const wxSize label = dc.GetTextExtent(GetLabel());
    DrawFocusMark(dc, wxRect(labelX - 1, 0, label.x + 1, label.y), FocusFrameColour);
}
