/*
 * Keeps the tabs in order and tracks the hilighted, selected and last selected ones by shared
 * pointer. Their indexes are looked up when asked for, so they stay right when tabs move. Marking
 * a tab clears the flag on the old button before setting it on the new one, which keeps at most
 * one tab selected and one hilighted.
 */
#include "EqualSizeButtonGroupData.h"

#include <wx/debug.h>

#include <algorithm>

unsigned EqualSizeButtonGroupData::IndexOf(const ButtonPtr& button) const
{
    if (!button)
        return kNone;
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    return found == m_buttons.end() ? kNone : static_cast<unsigned>(found - m_buttons.begin());
}

EqualSizeButtonGroupData::ButtonPtr EqualSizeButtonGroupData::GetButton(unsigned index) const
{
    wxCHECK_MSG(index < m_buttons.size(), nullptr, "n >= 0 && n < buttons.size()");
    return m_buttons[index];
}

unsigned EqualSizeButtonGroupData::SetSelection(unsigned index)
{
    const unsigned previous = GetSelection();
    if (index == kNone)
    {
        ClearSelection();
        return previous;
    }
    wxCHECK_MSG(index < m_buttons.size(), previous, "n >= 0 && n < buttons.size()");
    SetSelectedButton(m_buttons[index]);
    return previous;
}

void EqualSizeButtonGroupData::SetLastSelection(unsigned index)
{
    m_lastSelected = index < m_buttons.size() ? m_buttons[index] : nullptr;
}

unsigned EqualSizeButtonGroupData::InsertButton(unsigned index, const wxString& text, const wxBitmap& bitmap)
{
    wxCHECK_MSG(index <= m_buttons.size(), kNone, "n >= 0 && n <= buttons.size()");
    m_buttons.insert(m_buttons.begin() + index, std::make_shared<EqualSizeButton>(text, bitmap));
    return index;
}

bool EqualSizeButtonGroupData::DeleteButton(unsigned index)
{
    wxCHECK_MSG(index < m_buttons.size(), false, "n >= 0 && n < buttons.size()");
    // This copy keeps the button alive past the erase, for the comparisons below.
    const ButtonPtr gone = m_buttons[index];
    m_buttons.erase(m_buttons.begin() + index);
    if (m_hilighted == gone)
        m_hilighted.reset();
    // Dropped before the selection falls back to it, so a deleted tab cannot become the selected
    // one.
    if (m_lastSelected == gone)
        m_lastSelected.reset();
    if (m_selected == gone)
    {
        // The tab selected before takes over, or none. It then stops being the last selection,
        // since it is the current one.
        m_selected = m_lastSelected;
        if (m_selected)
            m_selected->Select(true);
        m_lastSelected.reset();
    }
    return true;
}

void EqualSizeButtonGroupData::Clear()
{
    m_buttons.clear();
    m_hilighted.reset();
    m_selected.reset();
    m_lastSelected.reset();
}

bool EqualSizeButtonGroupData::SetHilightedButton(const ButtonPtr& button)
{
    if (m_hilighted == button)
        return false;
    if (m_hilighted)
        m_hilighted->Hilight(false);
    m_hilighted = button;
    if (m_hilighted)
        m_hilighted->Hilight(true);
    return true;
}

bool EqualSizeButtonGroupData::SetSelectedButton(const ButtonPtr& button)
{
    if (m_selected == button)
        return false;
    // Stores null when nothing was selected, so an older last selection does not survive.
    m_lastSelected = m_selected;
    if (m_selected)
        m_selected->Select(false);
    m_selected = button;
    if (m_selected)
        m_selected->Select(true);
    return true;
}

// Leaves the last selection as it was, unlike SetSelectedButton.
void EqualSizeButtonGroupData::ClearSelection()
{
    if (m_selected)
        m_selected->Select(false);
    m_selected.reset();
}
