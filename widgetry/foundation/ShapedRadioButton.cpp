#include "ShapedRadioButton.h"

#include "DcTextMeasurer.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(ShapedRadioButton, DrawnButtonBase);

wxBEGIN_EVENT_TABLE(ShapedRadioButton, DrawnButtonBase)
    EVT_PAINT(ShapedRadioButton::OnPaint)
    EVT_SET_FOCUS(ShapedRadioButton::OnFocusChange)
    EVT_KILL_FOCUS(ShapedRadioButton::OnFocusChange)
wxEND_EVENT_TABLE()

ShapedRadioButton::ShapedRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
{
    if (Create(parent, id, label, pos, size, style, wxDefaultValidator, name))
        SetBackgroundColour(parent->GetBackgroundColour());
}

void ShapedRadioButton::SetBitmaps(const wxBitmap& checked, const wxBitmap& unchecked)
{
    m_checkedBitmap = checked;
    m_uncheckedBitmap = unchecked;
    m_hasBitmaps = checked.IsOk() && unchecked.IsOk();
    if (!m_hasBitmaps)
        return;
    Refresh(true);
    InvalidateBestSize();
    SetMaxSize(GetBestSize());
}

void ShapedRadioButton::SetValue(bool value)
{
    m_checked = value;
    Refresh(true);
}

bool ShapedRadioButton::OnPressed()
{
    SetValue(true);
    SendCommand(wxEVT_RADIOBUTTON, 1);
    return true;
}

wxSize ShapedRadioButton::GetBestSizeFor(const TextMeasurer& measurer) const
{
    if (!m_hasBitmaps)
        return wxDefaultSize;
    const wxSize label = measurer.GetTextExtent(GetLabel());
    return wxSize(m_checkedBitmap.GetWidth() + LabelSpacing + label.x,
                  std::max(m_checkedBitmap.GetHeight(), label.y) + 4);
}

wxSize ShapedRadioButton::DoGetBestSize() const
{
    wxMemoryDC dc;
    dc.SetFont(GetFont());
    return GetBestSizeFor(DcTextMeasurer(dc));
}

void ShapedRadioButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (!m_hasBitmaps)
        return;
    const wxBitmap& bitmap = m_checked ? m_checkedBitmap : m_uncheckedBitmap;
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
