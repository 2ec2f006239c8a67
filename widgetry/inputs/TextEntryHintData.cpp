/*
 * Displays a hint as the control's own text while nothing is entered and the focus is elsewhere.
 * The handlers decide by m_text, the entered text, and not by what the control displays.
 */
#include "TextEntryHintData.h"

#include "CustomTextCtrl.h"

TextEntryHintData::TextEntryHintData(CustomTextCtrl* entry, wxWindow* window)
    : m_entry(entry), m_window(window), m_text(entry->GetValue())
{
    m_window->Bind(wxEVT_SET_FOCUS, &TextEntryHintData::OnSetFocus, this);
    m_window->Bind(wxEVT_KILL_FOCUS, &TextEntryHintData::OnKillFocus, this);
    m_window->Bind(wxEVT_TEXT, &TextEntryHintData::OnText, this);
}

TextEntryHintData::~TextEntryHintData()
{
    // Each Unbind has to name the same event, method and object as its Bind, or the handler would
    // stay bound to a destroyed object.
    m_window->Unbind(wxEVT_SET_FOCUS, &TextEntryHintData::OnSetFocus, this);
    m_window->Unbind(wxEVT_KILL_FOCUS, &TextEntryHintData::OnKillFocus, this);
    m_window->Unbind(wxEVT_TEXT, &TextEntryHintData::OnText, this);
}

void TextEntryHintData::ShowHintIfAppropriate()
{
    if (!m_text.empty())
        return;
    m_window->SetForegroundColour(m_hintColour.IsOk() ? m_hintColour : *wxLIGHT_GREY);
    m_hintShown = true;
    m_entry->DoTextEntryBaseSetValue(m_hint, 0);
}

void TextEntryHintData::RestoreNormalTextColour()
{
    if (m_normalTextColour.IsOk())
        m_window->SetForegroundColour(m_normalTextColour);
}

void TextEntryHintData::OnSetFocus(wxFocusEvent& event)
{
    // Entered text is left alone; only an empty entry has a hint to clear.
    if (m_text.empty())
    {
        RestoreNormalTextColour();
        m_entry->DoTextEntryBaseSetValue(wxString(), 0);
        m_hintShown = false;
    }
    // Skipping lets the control's own focus handling run as well.
    event.Skip();
}

void TextEntryHintData::OnKillFocus(wxFocusEvent& event)
{
    ShowHintIfAppropriate();
    event.Skip();
}

void TextEntryHintData::OnText(wxCommandEvent& event)
{
    m_text = m_entry->GetValue();
    RestoreNormalTextColour();
    event.Skip();
}
