/*
 * A text field with a popup list of the entries that contain the typed text. Add and Clear change
 * only the model; FillList brings the list up to date when the text changes or the field gets the
 * focus. The arrow keys move the list's selection, and Enter or losing the focus takes the
 * selected row's key and text through ProcessKeyEnter.
 */
#include "AutoListEditCtrl.h"

#include "AutoListTransientPopupWindow.h"

#include "Int32ClientData.h"
#include <wx/listbox.h>

wxIMPLEMENT_DYNAMIC_CLASS(AutoListEditCtrl, wxTextCtrl);

wxBEGIN_EVENT_TABLE(AutoListEditCtrl, wxTextCtrl)
    EVT_KEY_DOWN(AutoListEditCtrl::OnKeyDown)
    EVT_TEXT(wxID_ANY, AutoListEditCtrl::OnText)
    EVT_TEXT_ENTER(wxID_ANY, AutoListEditCtrl::OnTextEnter)
    EVT_SET_FOCUS(AutoListEditCtrl::OnSetFocus)
    EVT_KILL_FOCUS(AutoListEditCtrl::OnKillFocus)
wxEND_EVENT_TABLE()

AutoListEditCtrl::AutoListEditCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                   const wxSize& size, long style, const wxValidator& validator,
                                   const wxString& name)
{
    Create(parent, id, value, pos, size, style, validator, name);
}

bool AutoListEditCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                              const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    if (!wxTextCtrl::Create(parent, id, value, pos, size, style, validator, name) || !m_model)
        return false;
    // The popup is a child of the parent, not of this control, so Destroy has to remove it. Until
    // this line m_popup is null, which the text handler allows for.
    m_popup = new AutoListTransientPopupWindow(parent);
    m_popup->Hide();
    return true;
}

bool AutoListEditCtrl::Destroy()
{
    if (m_popup)
    {
        m_popup->Destroy();
        m_popup = nullptr;
    }
    return wxTextCtrl::Destroy();
}

void AutoListEditCtrl::Add(int key, const wxString& text)
{
    m_model->entries.push_back({key, text});
}

// Drops the entries, not the text, unlike the wxTextCtrl method of that name. The popup keeps its
// old rows until the next FillList.
void AutoListEditCtrl::Clear()
{
    m_model->entries.clear();
}

bool AutoListEditCtrl::IsSelectedKeyValid() const
{
    for (const Entry& entry : m_model->entries)
        if (entry.key == m_model->selectedKey)
            return true;
    return false;
}

// Needs a popup. The counts are compared first so that the loop's index is valid on both sides.
bool AutoListEditCtrl::ListShows(const std::vector<const Entry*>& matches) const
{
    wxListBox* list = m_popup->GetList();
    if (list->GetCount() != matches.size())
        return false;
    for (unsigned i = 0; i < matches.size(); ++i)
        if (list->GetString(i) != matches[i]->text)
            return false;
    return true;
}

// Matches anywhere and ignores case: "an" keeps Anna and Dan but not Bob, and an empty filter
// keeps every entry.
void AutoListEditCtrl::FillList(const wxString& filter)
{
    if (!m_popup)
        return;
    const wxString needle = filter.Lower();
    std::vector<const Entry*> matches;
    for (const Entry& entry : m_model->entries)
        if (entry.text.Lower().Contains(needle))
            matches.push_back(&entry);
    // Refilling would put the selection back on the first row, so a list that already shows these
    // texts is left alone.
    if (ListShows(matches))
        return;
    wxListBox* list = m_popup->GetList();
    list->Freeze();
    list->Clear();
    // The list box owns the client data objects and deletes them when it is cleared.
    for (const Entry* match : matches)
        list->Append(match->text, new Int32ClientData(match->key));
    // With the first match selected, Enter works without an arrow key.
    if (!matches.empty())
        list->SetSelection(0);
    list->Thaw();
}

void AutoListEditCtrl::HidePopup()
{
    if (m_popup)
        m_popup->Hide();
}

void AutoListEditCtrl::EnablePopup(bool enable)
{
    m_popupEnabled = enable;
    if (!enable)
        HidePopup();
}

void AutoListEditCtrl::DisablePopup()
{
    EnablePopup(false);
}

int AutoListEditCtrl::GetListSelection() const
{
    return m_popup ? m_popup->GetList()->GetSelection() : wxNOT_FOUND;
}

int AutoListEditCtrl::GetListCount() const
{
    return m_popup ? static_cast<int>(m_popup->GetList()->GetCount()) : 0;
}

// Needs a popup; the key handlers call it only after finding a selected row, which proves there is
// one.
void AutoListEditCtrl::SetListSelection(int index)
{
    m_popup->GetList()->SetSelection(index);
}

void AutoListEditCtrl::ProcessKeyUp()
{
    const int selected = GetListSelection();
    // Also rules out wxNOT_FOUND, which is -1.
    if (selected > 0)
        SetListSelection(selected - 1);
}

void AutoListEditCtrl::ProcessKeyDown()
{
    const int selected = GetListSelection();
    // wxNOT_FOUND needs its own test here: -1 + 1 would pass as row 0.
    if (selected != wxNOT_FOUND && selected + 1 < GetListCount())
        SetListSelection(selected + 1);
}

void AutoListEditCtrl::ProcessKeyEnter()
{
    const int selected = GetListSelection();
    wxString text;
    if (selected == wxNOT_FOUND)
    {
        // No row matches, so the key becomes -1 and the field is emptied below.
        m_model->selectedKey = -1;
    }
    else
    {
        wxListBox* list = m_popup->GetList();
        if (auto* key = dynamic_cast<Int32ClientData*>(list->GetClientObject(selected)))
            m_model->selectedKey = key->GetData();
        text = list->GetString(selected);
    }
    // Sends a text event, which runs OnText: the list may be refilled and the popup shown again.
    // So key and text are read before this and the popup is hidden after it.
    SetValue(text);
    HidePopup();
}

void AutoListEditCtrl::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_UP:
        ProcessKeyUp();
        // Not skipped, so the arrows move the list's selection and not the text cursor.
        return;
    case WXK_DOWN:
        ProcessKeyDown();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        ProcessKeyEnter();
        break;
    default:
        break;
    }
    event.Skip();
}

void AutoListEditCtrl::OnText(wxCommandEvent& event)
{
    FillList(GetValue());
    if (m_popupEnabled && m_popup)
        m_popup->Show();
    event.Skip();
}

// Enter is already dealt with in OnKeyDown; without Skip the event stops here.
void AutoListEditCtrl::OnTextEnter(wxCommandEvent&)
{
}

void AutoListEditCtrl::OnSetFocus(wxFocusEvent& event)
{
    if (m_popup)
    {
        // The field's lower left corner in screen coordinates, worked out at each focus because
        // the window may have moved. At 10,20 and 25 high it is 10,45 in the parent.
        const wxPoint corner = GetParent()->ClientToScreen(GetPosition()) + wxPoint(0, GetSize().y);
        m_popup->Position(corner, wxSize(0, 0));
        // As wide as the field, as high as the list's minimum.
        const wxSize size(GetSize().x, m_popup->GetList()->GetMinSize().y);
        m_popup->GetList()->SetSize(size);
        m_popup->SetClientSize(size);
        m_popupEnabled = true;
        m_popup->Show();
    }
    SelectAll();
    FillList(GetValue());
    event.Skip();
}

void AutoListEditCtrl::OnKillFocus(wxFocusEvent& event)
{
    // Must come first: the SetValue in ProcessKeyEnter would otherwise open the popup again
    // through OnText.
    DisablePopup();
    ProcessKeyEnter();
    event.Skip();
}
