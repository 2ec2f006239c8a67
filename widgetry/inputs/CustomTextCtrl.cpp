/*
 * Runs a text entry that shows a placeholder and reports its events as if they came from the
 * owning control. The hint data object holds the placeholder, its colours and whether it is
 * showing; it may be null, which means there is no hint. Typing clears the placeholder, and an
 * emptied entry asks for it again once the owner has handled the event.
 */
#include "CustomTextCtrl.h"

#include "TextEntryHintData.h"

wxBEGIN_EVENT_TABLE(CustomTextCtrl, wxTextCtrl)
    EVT_TEXT(wxID_ANY, CustomTextCtrl::OnText)
    EVT_TEXT_ENTER(wxID_ANY, CustomTextCtrl::OnText)
    EVT_LEFT_DOWN(CustomTextCtrl::OnLeftDown)
    EVT_CHAR(CustomTextCtrl::OnChar)
    EVT_TEXT_MAXLEN(wxID_ANY, CustomTextCtrl::OnText)
wxEND_EVENT_TABLE()

namespace
{
long CustomTextCtrlBorderless(int style)
{
    // Border bits are cleared before the borderless one is set, since the caller's style may carry
    // a border meant for the outer control.
    return (style & ~wxBORDER_MASK) | wxBORDER_NONE;
}
}

CustomTextCtrl::CustomTextCtrl(wxWindow* parent, const wxString& value, int style)
    : wxTextCtrl(parent, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, CustomTextCtrlBorderless(style),
                 wxDefaultValidator, wxTextCtrlNameStr),
      m_owner(parent)
{
    m_hintData = new TextEntryHintData(this, this);
    InvalidateBestSize();
}

CustomTextCtrl::~CustomTextCtrl()
{
    delete m_hintData;
}

bool CustomTextCtrl::SetHint(const wxString& hint)
{
    if (hint.empty())
    {
        // A hint on show would otherwise stay behind as if typed.
        if (IsHintShown())
        {
            m_hintData->RestoreNormalTextColour();
            wxTextCtrl::ChangeValue(wxString());
        }
        delete m_hintData;
        m_hintData = nullptr;
        return true;
    }
    if (!m_hintData)
        m_hintData = new TextEntryHintData(this, this);
    m_hintData->SetHint(hint);
    // A focused entry is left alone, so no hint appears under the user's caret.
    if (!HasFocus())
        m_hintData->ShowHintIfAppropriate();
    return true;
}

wxString CustomTextCtrl::GetHint() const
{
    return m_hintData ? m_hintData->GetHint() : wxString();
}

void CustomTextCtrl::SetHintColor(const wxColour& colour)
{
    if (m_hintData)
        m_hintData->SetHintColour(colour);
}

bool CustomTextCtrl::IsHintShown() const
{
    return m_hintData && m_hintData->IsHintShown();
}

bool CustomTextCtrl::SetForegroundColour(const wxColour& colour, bool remember)
{
    // Remembering makes this the colour that comes back when a hint goes away; otherwise only the
    // present colour changes.
    if (remember && m_hintData)
        m_hintData->SetNormalTextColour(colour);
    return wxTextCtrl::SetForegroundColour(colour);
}

void CustomTextCtrl::ChangeValue(const wxString& value)
{
    wxTextCtrl::ChangeValue(value);
    if (!m_hintData)
        return;
    // Tells the hint data that real text is now in place, then undoes the hint's colour.
    m_hintData->SetText(value);
    m_hintData->RestoreNormalTextColour();
}

void CustomTextCtrl::DoTextEntryBaseSetValue(const wxString& value, int flags)
{
    const bool sendEvent = (flags & SetValue_SendEvent) != 0;
    // Setting an equal value leaves text and caret untouched, but a caller who asked for an event
    // still gets one.
    if (value != GetValue())
    {
        if (sendEvent)
            wxTextCtrl::SetValue(value);
        else
            wxTextCtrl::ChangeValue(value);
        SetInsertionPoint(0);
    }
    else if (sendEvent)
    {
        SendTextUpdatedEvent();
    }
}

void CustomTextCtrl::OnText(wxCommandEvent& event)
{
    if (!m_owner)
        return;
    wxCommandEvent copy(event);
    copy.SetEventObject(m_owner);
    copy.SetId(m_owner->GetId());
    // Sent before the hint can return, so a handler that reads an emptied entry does not find the
    // placeholder in it. The original event is not skipped and so goes no further under the inner
    // id.
    m_owner->GetEventHandler()->ProcessEvent(copy);
    if (m_hintData && event.GetString().empty())
        m_hintData->ShowHintIfAppropriate();
}

void CustomTextCtrl::OnLeftDown(wxMouseEvent& event)
{
    if (!IsHintShown())
    {
        event.Skip();
        return;
    }
    // Not skipping the click keeps the native control from putting the caret inside the
    // placeholder.
    SetInsertionPoint(0);
    SetFocus();
}

void CustomTextCtrl::OnChar(wxKeyEvent& event)
{
    // Codes below 32, such as Tab at 9, insert no visible text and leave the hint up.
    if (event.GetUnicodeKey() >= 32 && IsHintShown())
    {
        // The base version sends no text event, so the owner does not see the clearing; the
        // skipped key then inserts its character. The hint data is not null here, as IsHintShown
        // was true.
        wxTextCtrl::ChangeValue(wxString());
        m_hintData->SetHintShown(false);
    }
    event.Skip();
}
