#include "ShapedRadioButton.h"

#include <wx/dc.h>

wxIMPLEMENT_DYNAMIC_CLASS(ShapedRadioButton, BitmapStateButton);

wxBEGIN_EVENT_TABLE(ShapedRadioButton, BitmapStateButton)
    EVT_SET_FOCUS(ShapedRadioButton::OnFocusChange)
    EVT_KILL_FOCUS(ShapedRadioButton::OnFocusChange)
wxEND_EVENT_TABLE()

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
    dc.DrawBitmap(bitmap, 0, (height - bitmap.GetHeight()) / 2 + 1, true);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    const wxSize label = dc.GetTextExtent(GetLabel());
    dc.DrawText(GetLabel(), bitmap.GetWidth() + LabelSpacing, (height - label.y) / 2);
}

void ShapedRadioButton::OnFocusChange(wxFocusEvent& event)
{
    event.Skip();
    m_focused = event.GetEventType() == wxEVT_SET_FOCUS;
    Refresh();
}
