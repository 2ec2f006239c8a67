/*
 * Passes text, hint, colours and focus on to one inner entry control. While m_entry is null the
 * setters do nothing and the getters give an empty text or false.
 */
#include "TextControlWindow.h"

#include "CustomTextCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TextControlWindow, wxWindow);

wxBEGIN_EVENT_TABLE(TextControlWindow, wxWindow)
    EVT_SET_FOCUS(TextControlWindow::OnSetFocus)
wxEND_EVENT_TABLE()

TextControlWindow::TextControlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style, const wxString& name)
{
    // This makes only the outer window. InitSubControl is not called here, so m_entry is still
    // null afterwards.
    Create(parent, id, pos, size, style, name);
}

bool TextControlWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
{
    return wxWindow::Create(parent, id, pos, size, style, name);
}

void TextControlWindow::SetTextFont(const wxFont& font)
{
    if (m_entry)
        m_entry->SetFont(font);
}

void TextControlWindow::SetValue(const wxString& value)
{
    if (m_entry)
        m_entry->SetValue(value);
}

wxString TextControlWindow::GetValue() const
{
    // The hint is displayed as the control's own text, so it has to be told apart from entered
    // text first.
    if (!m_entry || m_entry->IsHintShown())
        return wxString();
    return m_entry->GetValue();
}

bool TextControlWindow::SetHint(const wxString& hint)
{
    return m_entry && m_entry->SetHint(hint);
}

wxString TextControlWindow::GetHint() const
{
    return m_entry ? m_entry->GetHint() : wxString();
}

bool TextControlWindow::IsHintShown() const
{
    return m_entry && m_entry->IsHintShown();
}

void TextControlWindow::SetHintColor(const wxColour& colour)
{
    if (m_entry)
        m_entry->SetHintColor(colour);
}

void TextControlWindow::SetTextForegroundColour(const wxColour& colour, bool remember)
{
    if (m_entry)
        m_entry->SetForegroundColour(colour, remember);
}

void TextControlWindow::SetTextBackgroundColour(const wxColour& colour)
{
    if (m_entry)
        m_entry->SetBackgroundColour(colour);
}

// Empty and not pure virtual, because the dynamic class macro needs a class that can be
// instantiated.
void TextControlWindow::InitSubControl(long)
{
}

void TextControlWindow::OnSetFocus(wxFocusEvent&)
{
    // Focus given to the outer window moves on to the entry, so that typing reaches it.
    if (m_entry)
        m_entry->SetFocus();
}
