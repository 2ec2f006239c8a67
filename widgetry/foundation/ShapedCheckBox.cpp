#include "ShapedCheckBox.h"

#include "DcTextMeasurer.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(ShapedCheckBox, DrawnButtonBase);

wxBEGIN_EVENT_TABLE(ShapedCheckBox, DrawnButtonBase)
    EVT_PAINT(ShapedCheckBox::OnPaint)
    EVT_SET_FOCUS(ShapedCheckBox::OnFocusChange)
    EVT_KILL_FOCUS(ShapedCheckBox::OnFocusChange)
wxEND_EVENT_TABLE()

ShapedCheckBox::ShapedCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    if (Create(parent, id, label, pos, size, style, wxDefaultValidator, name))
        SetBackgroundColour(parent->GetBackgroundColour());
}

void ShapedCheckBox::SetBitmaps(const wxBitmap& checked, const wxBitmap& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    m_disabledChecked = checked.IsOk() ? checked.ConvertToDisabled(255) : wxBitmap();
    m_disabledUnchecked = unchecked.IsOk() ? unchecked.ConvertToDisabled(255) : wxBitmap();
    m_hasBitmaps = checked.IsOk() && unchecked.IsOk();
    if (!m_hasBitmaps)
        return;
    Refresh(true);
    InvalidateBestSize();
    SetMaxSize(GetBestSize());
}

void ShapedCheckBox::SetValue(bool value)
{
    m_value = value;
    Refresh(true);
}

void ShapedCheckBox::OnClicked()
{
    SetValue(!m_value);
    SendCommand(wxEVT_CHECKBOX, m_value ? 1 : 0);
}

wxFont ShapedCheckBox::LabelFont() const
{
    if (m_labelFont.IsOk())
        return m_labelFont;
    return GetParent() ? GetParent()->GetFont() : GetFont();
}

wxSize ShapedCheckBox::GetBestSizeFor(const TextMeasurer& measurer) const
{
    if (!m_hasBitmaps)
        return wxDefaultSize;
    const wxSize label = measurer.GetTextExtent(GetLabel());
    return wxSize(m_checked.GetWidth() + LabelSpacing + label.x, std::max(m_checked.GetHeight(), label.y) + 4);
}

wxSize ShapedCheckBox::DoGetBestSize() const
{
    wxMemoryDC dc;
    dc.SetFont(LabelFont());
    return GetBestSizeFor(DcTextMeasurer(dc));
}

void ShapedCheckBox::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (!m_hasBitmaps)
        return;
    wxColour colour = GetForegroundColour();
    const wxBitmap* bitmap = m_value ? &m_checked : &m_unchecked;
    if (!IsEnabled())
    {
        bitmap = m_value ? &m_disabledChecked : &m_disabledUnchecked;
        colour = colour.MakeDisabled(255);
    }
    dc.DrawBitmap(*bitmap, 0, 2, true);
    dc.SetFont(LabelFont());
    dc.SetTextForeground(colour);
    const int labelX = bitmap->GetWidth() + LabelSpacing;
    dc.DrawText(GetLabel(), labelX, 1);
    if (!m_focusFrameShown)
        return;
    const wxSize label = dc.GetTextExtent(GetLabel());
    dc.SetPen(wxPen(wxColour(85, 85, 85), 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(labelX - 1, 0, label.x + 1, label.y);
}

void ShapedCheckBox::OnFocusChange(wxFocusEvent& event)
{
    event.Skip();
    if (!m_focusFrameWanted)
        return;
    m_focusFrameShown = event.GetEventType() == wxEVT_SET_FOCUS;
    Refresh();
}
