/*
 * Lays out, paints and hit-tests a row of text items that are plain objects, not child windows.
 * Adding or removing items and changing their text, text font, paddings or measurer ends in
 * OnItemsChanged, which places the items and refits the control; colour changes only repaint. A
 * left click goes from OnMouseLeft to the item under the pointer, whose DoMouseLeft calls back
 * SetSelection. The item rectangles are shared state: PlaceItems writes them, while hit testing,
 * RefreshItem and painting read them.
 */
#include "FlexibleGroupButton.h"

#include "DcTextMeasurer.h"
#include "FlexibleSingleButton.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

const char FlexibleGroupButtonNameStr[] = "listBox";

wxBEGIN_EVENT_TABLE(FlexibleGroupButton, wxControlWithItems)
    EVT_LEFT_DOWN(FlexibleGroupButton::OnMouseLeft)
    EVT_LEFT_UP(FlexibleGroupButton::OnMouseLeft)
    EVT_PAINT(FlexibleGroupButton::OnPaint)
wxEND_EVENT_TABLE()

FlexibleGroupButton::FlexibleGroupButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         long style, const wxValidator& validator, const wxString& name)
{
    Create(parent, id, pos, size, style, validator, name);
}

FlexibleGroupButton::~FlexibleGroupButton()
{
    for (FlexibleSingleButton* item : m_items)
        delete item;
}

bool FlexibleGroupButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
{
    // wxAutoBufferedPaintDC in OnPaint needs this style. It also keeps the system from erasing the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return wxControlWithItems::Create(parent, id, pos, size, style | wxBORDER_NONE, validator, name);
}

FlexibleSingleButton* FlexibleGroupButton::CreateItem()
{
    return new FlexibleSingleButton(this);
}

int FlexibleGroupButton::AddButton(const wxString& label, bool)
{
    // CreateItem is virtual, so a derived group can supply its own item type here.
    FlexibleSingleButton* item = CreateItem();
    item->SetName(label);
    return AddButton(item);
}

// Takes ownership: the group deletes the item later, so it must come from new and belong to no
// other group. Returns the new index, or -1 for null.
int FlexibleGroupButton::AddButton(FlexibleSingleButton* item)
{
    if (!item)
        return -1;
    item->SetGroupFont(GetFont());
    m_items.push_back(item);
    OnItemsChanged();
    return static_cast<int>(m_items.size()) - 1;
}

FlexibleSingleButton* FlexibleGroupButton::GetItem(unsigned n) const
{
    return IsValidIndex(n) ? m_items[n] : nullptr;
}

// Compares pointers, not labels, so two items with the same text keep separate indices.
int FlexibleGroupButton::GetItemIndex(const FlexibleSingleButton* item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? wxNOT_FOUND : static_cast<int>(found - m_items.begin());
}

wxString FlexibleGroupButton::GetButtonText(unsigned n) const
{
    return IsValidIndex(n) ? m_items[n]->GetName() : wxString();
}

bool FlexibleGroupButton::GetItemRect(unsigned n, wxRect& rect) const
{
    // wxCHECK_MSG returns in release builds too, so a bad index leaves rect untouched.
    wxCHECK_MSG(IsValidIndex(n), false, "invalid index in FlexibleGroupButton::GetItemRect");
    rect = m_items[n]->GetRect();
    return true;
}

bool FlexibleGroupButton::RefreshItem(unsigned n)
{
    if (!IsValidIndex(n))
        return false;
    RefreshRect(m_items[n]->GetRect(), false);
    return true;
}

// Reaches only the items present now: a button added later does not get the fonts, colours or
// paddings set through the group before.
template <typename Action> void FlexibleGroupButton::ForEachItem(Action action)
{
    for (FlexibleSingleButton* item : m_items)
        action(*item);
}

void FlexibleGroupButton::SetTextFont(const wxFont& font)
{
    ForEachItem([&](FlexibleSingleButton& item) { item.SetTextFont(font); });
    OnItemsChanged();
}

void FlexibleGroupButton::SetTextColor(const wxColour& first, const wxColour& second)
{
    ForEachItem([&](FlexibleSingleButton& item) { item.SetTextColor(first, second); });
    Refresh();
}

void FlexibleGroupButton::SetButtonSelectedColor(const wxColour& fg, const wxColour& bg)
{
    ForEachItem([&](FlexibleSingleButton& item) { item.SetSelectColor(fg, bg); });
    Refresh();
}

void FlexibleGroupButton::SetButtonNormalColor(const wxColour& fg, const wxColour& bg)
{
    ForEachItem([&](FlexibleSingleButton& item) { item.SetNormalColor(fg, bg); });
    Refresh();
}

void FlexibleGroupButton::SetButtonPaddings(int left, int top, int right, int bottom, int, int)
{
    ForEachItem([&](FlexibleSingleButton& item) { item.SetPaddings(left, top, right, bottom); });
    OnItemsChanged();
}

void FlexibleGroupButton::SetTextMeasurer(const TextMeasurer* measurer)
{
    m_measurer = measurer;
    OnItemsChanged();
}

// Adds up the widths in front of item n, matching PlaceItems: with widths 40, 50 and 30, n = 2
// gives 40 + 50 = 90. An invalid index gives 0, the same as the first item.
int FlexibleGroupButton::GetPreXFromIndex(unsigned n) const
{
    if (!IsValidIndex(n))
        return 0;
    int x = 0;
    for (unsigned i = 0; i < n; ++i)
        x += ItemSize(*m_items[i]).x;
    return x;
}

wxString FlexibleGroupButton::GetString(unsigned n) const
{
    wxCHECK_MSG(IsValidIndex(n), wxString(), "invalid index in FlexibleGroupButton::GetString");
    return m_items[n]->GetName();
}

void FlexibleGroupButton::SetString(unsigned n, const wxString& text)
{
    wxCHECK_RET(IsValidIndex(n), "invalid index in FlexibleGroupButton::SetString");
    m_items[n]->SetName(text);
    OnItemsChanged();
}

int FlexibleGroupButton::FindString(const wxString& text, bool caseSensitive) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i]->GetName().IsSameAs(text, caseSensitive))
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

bool FlexibleGroupButton::IsSelected(int n) const
{
    // The value -1 counts as invalid here, even while nothing is selected.
    wxCHECK_MSG(n >= 0 && IsValidIndex(static_cast<unsigned>(n)), false,
                "invalid index in FlexibleGroupButton::IsSelected");
    return n == m_selection;
}

void FlexibleGroupButton::SetSelection(int n)
{
    // Saved first because DoSetSelection overwrites m_selection: going from item 0 to item 2
    // leaves 0 here.
    m_previousSelection = m_selection;
    DoSetSelection(n);
}

void FlexibleGroupButton::DoSetSelection(int n)
{
    wxCHECK_RET(n == -1 || (n >= 0 && IsValidIndex(static_cast<unsigned>(n))),
                "invalid index in FlexibleGroupButton::SetSelection");
    m_selection = n;
    // Each item is told, not just the two that change, so at most one stays selected; n = -1
    // matches no index and clears them all.
    for (size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->SetSelected(static_cast<int>(i) == n);
    Refresh(true);
}

bool FlexibleGroupButton::SetFont(const wxFont& font)
{
    wxControlWithItems::SetFont(font);
    return true;
}

int FlexibleGroupButton::DoHitTestGroupButton(const wxPoint& point) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        // wxRect leaves out its right edge, so neighbours never both match: with a first item 40
        // wide, x = 39 is item 0 and x = 40 is item 1.
        if (m_items[i]->GetRect().Contains(point))
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

void FlexibleGroupButton::DoDeleteOneItem(unsigned n)
{
    wxCHECK_RET(IsValidIndex(n), "invalid index in FlexibleGroupButton::DoDeleteOneItem");
    delete m_items[n];
    m_items.erase(m_items.begin() + n);
    OnItemsChanged();
    UpdateOldSelections();
}

void FlexibleGroupButton::DoClear()
{
    for (FlexibleSingleButton* item : m_items)
        delete item;
    // The freed pointers must go before OnItemsChanged, which would otherwise measure deleted
    // items.
    m_items.clear();
    OnItemsChanged();
}

// The group keeps no client data: the pointer is dropped after the index check, and
// DoGetItemClientData returns null.
void FlexibleGroupButton::DoSetItemClientData(unsigned n, void*)
{
    wxCHECK_RET(IsValidIndex(n), "invalid index in FlexibleGroupButton::DoSetItemClientData");
}

void* FlexibleGroupButton::DoGetItemClientData(unsigned n) const
{
    wxCHECK_MSG(IsValidIndex(n), nullptr, "invalid index in FlexibleGroupButton::DoGetItemClientData");
    return nullptr;
}

// Widths add up and the tallest item sets the height: items of 40 by 20 and 50 by 24 need 90 by
// 24. An empty group needs 0 by 0.
wxSize FlexibleGroupButton::DoGetBestClientSize() const
{
    wxSize best(0, 0);
    for (const FlexibleSingleButton* item : m_items)
    {
        const wxSize size = ItemSize(*item);
        best.x += size.x;
        best.y = std::max(best.y, size.y);
    }
    return best;
}

wxSize FlexibleGroupButton::ItemSize(const FlexibleSingleButton& item) const
{
    if (m_measurer)
        return item.GetSize(*m_measurer);
    wxMemoryDC dc;
    // The same font that OnDrawItem selects, so the space reserved fits the text drawn.
    dc.SetFont(item.GetDrawingFont());
    return item.GetSize(DcTextMeasurer(dc));
}

void FlexibleGroupButton::PlaceItems()
{
    int x = 0;
    for (FlexibleSingleButton* item : m_items)
    {
        const wxSize size = ItemSize(*item);
        item->OnPlaced(wxRect(wxPoint(x, 0), size));
        x += size.x;
    }
}

void FlexibleGroupButton::OnItemsChanged()
{
    PlaceItems();
    // wxWidgets caches the best size; without this call Fit would use the one from before the
    // change.
    InvalidateBestSize();
    Fit();
}

void FlexibleGroupButton::UpdateOldSelections()
{
    if (m_items.empty())
        m_previousSelection = -1;
    else
        SetSelection(m_previousSelection);
}

void FlexibleGroupButton::OnMouseLeft(wxMouseEvent& event)
{
    const int index = DoHitTestGroupButton(event.GetPosition());
    if (index == wxNOT_FOUND)
    {
        // A click beside the items stays available to other handlers.
        event.Skip();
        return;
    }
    m_items[index]->DoMouseLeft(event);
}

void FlexibleGroupButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Items can be changed directly through GetItem, which does not run OnItemsChanged. Placing
    // them again here draws them at their current sizes, and later clicks then hit what was drawn.
    PlaceItems();
    for (FlexibleSingleButton* item : m_items)
        item->OnDrawItem(dc, item->GetRect());
}
