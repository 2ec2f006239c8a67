/*
 * Draws a scrolled list whose rows differ in height and turns mouse and key input into list
 * events. Changes to rows go into the row model and mark the layout as stale; the next layout sums
 * the row heights into rowTops, which scrolling, hit testing and painting read. LayOut alone
 * decides where the parts of a row go, so measuring and painting agree. The selected and hovered
 * rows are held by reference, while highlight, the keyboard position, is a plain index. Hit tests
 * use the scroll position of the last paint, so that a click meets the row on screen.
 */
#include "VHeightListBox.h"

#include "DcTextMeasurer.h"
#include "DcTextStyleScope.h"
#include "ListRowText.h"
#include "ScaledBitmap.h"
#include "ThemeProvider.h"

#include <wx/datetime.h>
#include <wx/dc.h>

#include <algorithm>
#include <utility>

namespace
{
// Must stay equal to ListRowModel's None, because results of the row model are compared with it.
constexpr unsigned int NoVHeightRow = static_cast<unsigned int>(-1);
constexpr int VHeightBadgeMargin = 6;
// Second lines start this far left of the text column and stop this far before the right edge.
constexpr int VHeightSecondLineInset = 5;
// Where the unread image sits relative to the text column and the second line.
constexpr int UnreadImageLeft = 20;
constexpr int UnreadImageDown = 8;
const wxString VHeightCutMark = "...";
const wxString VHeightBadgeOverflow = "99+";

wxSize VHeightMeasure(wxDC& dc, const wxFont& font, const wxString& text)
{
    // Empty text has no height at all, not the height of a line; LayOut relies on this to leave
    // out a missing second line.
    if (text.empty())
        return wxSize(0, 0);
    const DcTextStyleScope scope(dc, font, wxColour());
    return DcTextMeasurer(dc).GetTextExtent(text);
}

int VHeightImageHeight(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? std::max(bitmap.GetHeight(), 0) : 0;
}
}

// Where the parts of one row go, from the row's texts and the list's look; the height and the
// paint read the same layout, so wrapped titles count in the total height.
struct VHeightListBox::RowLayout
{
    wxBitmap star;
    wxBitmap state;
    // The x where the first title line starts, to the right of the star and state images.
    int textColumn = 0;
    wxString subTitle;
    int subTitleWidth = 0;
    // An x coordinate, not a width: the title must end here at the latest.
    int titleLimit = 0;
    std::vector<ListTextLine> titleLines;
    bool titleCut = false;
    // The height of one title line, at least as tall as the badge text.
    int linePitch = 0;
    wxString badge;
    // An x coordinate that the kept characters of the second line must stay below.
    int secondLimit = 0;
    int height = 0;
};

// Creation by class name runs the default constructor, so such a list still needs a call of Create
// before it has a window.
wxIMPLEMENT_DYNAMIC_CLASS(VHeightListBox, OwnerDrawScrolledWindow);

wxBEGIN_EVENT_TABLE(VHeightListBox, OwnerDrawScrolledWindow)
    EVT_TIMER(wxID_ANY, VHeightListBox::OnTimer)
wxEND_EVENT_TABLE()

template <class Field, class Value>
void VHeightListBox::SetShapingField(unsigned int n, Field VHeightListBoxItem::*field, Value&& value)
{
    // For fields that can change a row's height or its parts: the kept heights of this one row are
    // dropped and the others stay valid. Fields without influence on the layout, such as the
    // tooltip, are set through the row model directly.
    const auto item = data->rows.At(n);
    if (!item)
        return;
    (*item).*field = std::forward<Value>(value);
    item->ForgetHeights();
    InvalidateLayout();
}

VHeightListBox::VHeightListBox()
{
    Init();
}

VHeightListBox::VHeightListBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                               long style, const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

void VHeightListBox::Init()
{
    // Both constructors come through here before any window exists, so the later steps can count
    // on data being there.
    data.reset(new VHeightListBoxData);
    data->unreadImage = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::UnreadDot);
    data->badgeImage = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::BadgeBackground);
    bottomAllowance = 4;
    highlight = 0;
    followMode = false;
    // Gives the YYYY-MM-DD form that ListRowText::ShortTime compares with. LayOut reaches it
    // through ShownSubTitle, and the layout compares it with measuredDay.
    today = [] { return wxDateTime::Today().FormatISODate(); };
}

bool VHeightListBox::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                            long style, const wxString& name)
{
    if (!OwnerDrawScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;
    // Makes this window the receiver of the timer's events; the event table takes them under
    // whatever id and passes them to OnTimer.
    sortTimer.SetOwner(this);
    return true;
}

VHeightListBox::~VHeightListBox()
{
    // No tick may reach OnTimer while the row data is being taken down.
    sortTimer.Stop();
}

// A new row is measured with the next layout, once for a whole batch of adds, when the rows'
// offsets are summed from their kept heights.
unsigned int VHeightListBox::InsertRow(unsigned int n, const wxString& title, int state, wxClientData* clientData)
{
    const unsigned int index = data->rows.Emplace(n, title, state, clientData);
    if (index != NoVHeightRow)
        InvalidateLayout();
    return index;
}

unsigned int VHeightListBox::AddItem(const wxString& title, int state, wxClientData* clientData)
{
    return InsertRow(GetCount(), title, state, clientData);
}

unsigned int VHeightListBox::AddItemData(const wxString& title, int state, wxClientData* clientData,
                                         const wxString& toolTip)
{
    const unsigned int index = InsertRow(GetCount(), title, state, clientData);
    // The tooltip is read only when the mouse enters the row, so it needs no new layout.
    data->rows.Set(index, &VHeightListBoxItem::toolTip, toolTip);
    return index;
}

unsigned int VHeightListBox::InsertItem(unsigned int n, const wxString& title, int state, wxClientData* clientData)
{
    return InsertRow(n, title, state, clientData);
}

unsigned int VHeightListBox::InsertItemData(unsigned int n, const wxString& title, int state,
                                            wxClientData* clientData)
{
    return InsertRow(n, title, state, clientData);
}

unsigned int VHeightListBox::InsertSortedItem(const wxString& title, int state, wxClientData* clientData)
{
    // The item has to exist before its place is known, because SortedPosition is given the item
    // itself.
    const auto item = std::make_shared<VHeightListBoxItem>(title, state, clientData);
    const unsigned int index = data->rows.Insert(data->SortedPosition(item), item);
    InvalidateLayout();
    return index;
}

void VHeightListBox::UpdateItems()
{
    // Sums the heights at once instead of with the next layout. Rows that still hold a height for
    // the current width are not laid out again.
    CalculateTotalHeight();
}

void VHeightListBox::DeleteItem(unsigned int n)
{
    if (!data->rows.Check(n, "DeleteItem"))
        return;
    // If the selected row goes, the row that takes its place is selected. When it was the last
    // one, the row before follows, but not row 0: deleting selected row 2 of three selects row 1,
    // while deleting selected row 1 of two leaves no selection. No event tells of the change.
    data->rows.Erase(n, ListRowModel<VHeightListBoxItem>::LastRowSuccessor::PreviousRowButNotRowZero);
    // Rows leave one by one when a group or a search empties: summed once, with the next paint.
    InvalidateLayout();
}

void VHeightListBox::DeleteAllItems()
{
    // The model keeps its reference to the selected item, but GetSelection looks that item up
    // among the rows and so answers -1 from here on.
    data->rows.Clear();
    CalculateTotalHeight();
}

void VHeightListBox::MoveItem(unsigned int from, unsigned int to)
{
    // The target is the index after the move: taking row 0 of A B C D to 2 gives B C A D. Kept
    // heights stay valid, only the offsets must be summed again.
    if (data->rows.Move(from, to))
        InvalidateLayout();
}

unsigned int VHeightListBox::GetCount() const
{
    return data->rows.Count();
}

unsigned int VHeightListBox::GetSelection() const
{
    return data->rows.Selection();
}

unsigned int VHeightListBox::SetSelection(unsigned int n)
{
    // Sends no event, unlike a click on a row; a caller that needs the selection handled must do
    // so itself.
    const unsigned int old = data->rows.Select(n);
    Refresh();
    return old;
}

void VHeightListBox::SetItemState(unsigned int n, int state)
{
    SetShapingField(n, &VHeightListBoxItem::state, state);
}

int VHeightListBox::GetItemState(unsigned int n) const
{
    // A missing row reads as 0, which looks the same as a row whose state is 0.
    return data->rows.Get(n, &VHeightListBoxItem::state);
}

void VHeightListBox::SetItemStarState(unsigned int n, int starState)
{
    SetShapingField(n, &VHeightListBoxItem::starState, starState);
}

int VHeightListBox::GetItemStarState(unsigned int n) const
{
    return data->rows.Get(n, &VHeightListBoxItem::starState);
}

void VHeightListBox::SetItemText(unsigned int n, const wxString& title)
{
    SetShapingField(n, &VHeightListBoxItem::title, title);
}

wxString VHeightListBox::GetItemText(unsigned int n)
{
    return data->rows.Get(n, &VHeightListBoxItem::title);
}

void VHeightListBox::SetItemSubTitleText(unsigned int n, const wxString& subTitle)
{
    SetShapingField(n, &VHeightListBoxItem::subTitle, subTitle);
}

wxString VHeightListBox::GetItemSubTitleText(unsigned int n)
{
    return data->rows.Get(n, &VHeightListBoxItem::subTitle);
}

void VHeightListBox::SetSubTtitleUseTimeShow(unsigned int n, bool asTime)
{
    SetShapingField(n, &VHeightListBoxItem::subTitleIsTime, asTime);
}

void VHeightListBox::SetItemSubText(unsigned int n, const wxString& text)
{
    SetShapingField(n, &VHeightListBoxItem::subText, text);
}

wxString VHeightListBox::GetItemSubText(unsigned int n)
{
    return data->rows.Get(n, &VHeightListBoxItem::subText);
}

void VHeightListBox::SetItemBadge(unsigned int n, int badge)
{
    SetShapingField(n, &VHeightListBoxItem::badge, badge);
}

int VHeightListBox::GetItemBadge(unsigned int n) const
{
    return data->rows.Get(n, &VHeightListBoxItem::badge);
}

void VHeightListBox::SetHasUnReadMsg(unsigned int n, bool unread)
{
    SetShapingField(n, &VHeightListBoxItem::unread, unread);
}

void VHeightListBox::SetItemData(unsigned int n, wxClientData* clientData)
{
    if (const auto item = data->rows.At(n))
        item->SetData(clientData);
}

wxClientData* VHeightListBox::GetItemData(unsigned int n) const
{
    const auto item = data->rows.At(n);
    return item ? item->GetData() : nullptr;
}

void VHeightListBox::SetDefaultSize(unsigned int n, int stateImageOffset)
{
    // The offset moves the state image down within its row and takes no part in the height, so it
    // shows with the next paint without a new layout.
    data->rows.Set(n, &VHeightListBoxItem::stateImageOffset, stateImageOffset);
}

void VHeightListBox::SetItemPaddings(int left, int top, int right, int bottom, int gap, int lineGap)
{
    data->leftPadding = left;
    data->topPadding = top;
    data->rightPadding = right;
    data->bottomPadding = bottom;
    data->gap = gap;
    data->lineGap = lineGap;
    // Paddings and gaps enter the height of every row, so no kept height can be used again.
    ForgetRowHeights();
}

void VHeightListBox::SetItemStateBitmap(int state, const wxBitmap& bitmap)
{
    data->stateImages[state] = bitmap;
    ForgetRowHeights();
}

void VHeightListBox::SetItemStateStarBitmap(int starState, const wxBitmap& bitmap)
{
    data->starImages[starState] = bitmap;
    ForgetRowHeights();
}

void VHeightListBox::SetItemFonts(const wxFont& title, const wxFont& second, const wxFont& third)
{
    data->titleFont = title;
    data->secondFont = second;
    data->thirdFont = third;
    ForgetRowHeights();
}

void VHeightListBox::SetItemColors(const wxColour& first, const wxColour& second, const wxColour& third)
{
    // Colours do not change heights, and no repaint is asked for here: they show when the list is
    // next painted.
    data->firstColour = first;
    data->secondColour = second;
    data->thirdColour = third;
}

void VHeightListBox::SetItemHilightedColor(const wxColour& colour)
{
    data->hilightedColour = colour;
}

void VHeightListBox::SetItemSelectedColor(const wxColour& colour)
{
    data->selectedColour = colour;
}

void VHeightListBox::SetItemBorderColor(const wxColour& colour)
{
    data->borderColour = colour;
}

void VHeightListBox::SetBadgeTextFont(const wxFont& font)
{
    // Row heights count the badge text in the third font, so this font affects only the width and
    // drawing of the badge and where the second line stops.
    data->badgeFont = font;
}

void VHeightListBox::SetBadgeTextColor(const wxColour& colour)
{
    data->badgeColour = colour;
}

void VHeightListBox::SetEmptyText(const wxString& text)
{
    if (text == emptyText)
        return;
    emptyText = text;
    // With rows in the list the text is not drawn, so a repaint would change nothing.
    if (GetCount() == 0)
        Refresh();
}

void VHeightListBox::SetItemTextColor(wxColour colour)
{
    // Row 0 takes the colour right away; in follow mode the mouse later hands it from row to row.
    // On an empty list the colour is only remembered.
    followColour = colour;
    if (const auto first = data->rows.At(0))
        first->textColour = colour;
}

void VHeightListBox::SetItemHilitedSelect(bool follow)
{
    followMode = follow;
}

void VHeightListBox::EnableWrap(bool title, bool second)
{
    // Wrapping is stored in each row, so this reaches just the rows that are in the list now, not
    // those added later.
    for (const auto& row : data->rows.Rows())
    {
        row->titleWrap = title;
        row->secondWrap = second;
    }
    ForgetRowHeights();
}

void VHeightListBox::SetSortTimeFunction(Comparator comparator)
{
    // The stored comparator is the one to test below, as the parameter has been moved from.
    data->comparator = std::move(comparator);
    // An empty comparator would be called every second and end the program.
    if (data->comparator)
        sortTimer.Start(SortPeriodMs, wxTIMER_CONTINUOUS);
    else
        sortTimer.Stop();
}

void VHeightListBox::OnTimer(wxTimerEvent&)
{
    // The layout is redone only when Sort answers true. The selected and hovered rows move along
    // with their items, while highlight stays at its index.
    if (data->Sort())
        InvalidateLayout();
}

int VHeightListBox::ProcessKeyDown(wxKeyEvent& event)
{
    const unsigned int count = GetCount();
    switch (event.GetKeyCode())
    {
    case WXK_UP:
        if (count == 0)
            break;
        // Wraps around at both ends: in a list of three rows, Up from row 0 goes to row 2 and Down
        // from row 2 goes to row 0.
        highlight = highlight == 0 ? count - 1 : highlight - 1;
        SetHighlightItem(highlight);
        PostScrollToUpSelection(highlight);
        return 1;
    case WXK_DOWN:
        if (count == 0)
            break;
        highlight = (highlight + 1) % count;
        SetHighlightItem(highlight);
        PostScrollToDownSelection(highlight);
        return 1;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        break;
    default:
        return -1;
    }
    // Arrow keys on an empty list also end up here: with a count of 0 each highlight is out of
    // range, so the key is answered with -1 as not handled. The test also stops Enter when rows
    // were deleted and highlight now lies past the end.
    if (highlight >= count)
        return -1;
    // Enter reports the highlighted row but does not itself change the selected row.
    SendEvent(VHEIGHT_LIST_BOX_ITEM_SELECTED, highlight);
    return 1;
}

void VHeightListBox::SetHighlightItem(unsigned int n)
{
    const auto item = data->rows.At(n);
    if (!item)
        return;
    highlight = n;
    // Hover does nothing when given the row it already holds. clearHighlighted may have unset that
    // row's flag while keeping the reference, so going through null first makes sure the flag is
    // set again.
    data->rows.Hover(nullptr);
    data->rows.Hover(item);
    Refresh();
}

void VHeightListBox::clearHighlighted()
{
    // Only the flag goes. The reference stays, so moving the mouse within the same row does not
    // light it again, and no repaint is requested.
    if (data->rows.hovered)
        data->rows.hovered->hovered = false;
}

bool VHeightListBox::IsLaidOut(unsigned int n)
{
    if (n >= GetCount())
        return false;
    EnsureRowTops();
    // There must be one offset more than there are rows, since callers read rowTops[n + 1] as the
    // bottom of row n.
    return rowTops.size() == GetCount() + 1;
}

bool VHeightListBox::IsVisibleInScreen(unsigned int n)
{
    if (!IsLaidOut(n))
        return false;
    // The row must be in view as a whole. With scroll position 0 and a window 40 high, a row from
    // 20 to 50 does not count as visible.
    return rowTops[n] >= scrollY && rowTops[n + 1] - scrollY <= GetClientSize().GetHeight();
}

// Brings row n's top to the window's top edge, or the end into view for the last row (a
// highlight that wrapped around).
void VHeightListBox::ScrollToUpSelection(int n)
{
    if (n < 0 || !IsLaidOut(static_cast<unsigned int>(n)))
        return;
    // The minimum only ever scrolls up: at position 100 a row top of 60 scrolls to 60, while a row
    // top of 140 leaves the position at 100.
    if (n + 1 == static_cast<int>(GetCount()))
        SetScrollY(rowTops.back());
    else
        SetScrollY(std::min(scrollY, rowTops[n]));
}

// Brings row `down`'s bottom to the window's bottom edge, or the start into view for row 0.
void VHeightListBox::ScrollToDownSelection(int down)
{
    if (down < 0 || !IsLaidOut(static_cast<unsigned int>(down)))
        return;
    // The maximum only ever scrolls down: in a window 200 high at position 100, a row bottom of
    // 350 scrolls to 150, while one of 250 leaves 100.
    if (down == 0)
        SetScrollY(0);
    else
        SetScrollY(std::max(scrollY, rowTops[down + 1] - GetClientSize().GetHeight()));
}

void VHeightListBox::PostScrollToUpSelection(unsigned int n)
{
    const auto item = data->rows.At(n);
    if (!item)
        return;
    // Up reaches the last row by wrapping around from row 0, so the target is the end of the
    // content. Unlike ScrollToUpSelection, this lays nothing out: for a row without offsets
    // RowRect is empty and its y of 0 causes no scrolling.
    if (n + 1 == GetCount())
        SetScrollY(GetVirtualSize().GetHeight());
    else if (RowRect(n).y < 0)
        SetScrollY(scrollY + RowRect(n).y);
}

void VHeightListBox::PostScrollToDownSelection(unsigned int n)
{
    const auto item = data->rows.At(n);
    if (!item)
        return;
    // The row may reach bottomAllowance pixels below the window's edge before the list scrolls.
    // GetBottom names the last pixel inside the rectangle, hence the 1 added to get the edge after
    // it.
    const int lowest = GetClientSize().GetHeight() + bottomAllowance;
    if (n == 0)
        SetScrollY(0);
    else if (RowRect(n).GetBottom() + 1 > lowest)
        SetScrollY(scrollY + RowRect(n).GetBottom() + 1 - lowest);
}

wxRect VHeightListBox::RowRect(unsigned int n) const
{
    // A row added since the last layout has no offsets yet and gets an empty rectangle.
    if (n + 1 >= rowTops.size())
        return wxRect();
    return wxRect(0, rowTops[n] - paintedScrollY, contentWidth, rowTops[n + 1] - rowTops[n]);
}

void VHeightListBox::SendEvent(wxEventType type, unsigned int row)
{
    VHeightListBoxEvent event(GetId(), type, row);
    // Handlers run before this returns and may change the rows, so the callers here send the event
    // as their last step.
    HandleWindowEvent(event);
}

unsigned int VHeightListBox::RowAt(const wxPoint& point) const
{
    // The position of the last paint is used, not scrollY, which may have moved on since then.
    const int y = point.y + paintedScrollY;
    if (point.x < 0 || point.x >= contentWidth || y < 0)
        return NoVHeightRow;
    // A row owns its top pixel but not its bottom edge, hence y + 1. With rows ending at 20, 50
    // and 75, y 19 hits row 0, y 20 hits row 1, and y 75 gives 3, the row count, which means no
    // row.
    const unsigned int row = FirstRowReaching(y + 1);
    return row < GetCount() ? row : NoVHeightRow;
}

// The first row whose bottom edge lies at `y` or below: rows end where the next begins.
unsigned int VHeightListBox::FirstRowReaching(int y) const
{
    // Without at least one row's top and bottom there is nothing to search.
    if (rowTops.size() < 2)
        return 0;
    const auto bottoms = rowTops.begin() + 1;
    return static_cast<unsigned int>(std::lower_bound(bottoms, rowTops.end(), y) - bottoms);
}

void VHeightListBox::DoMouseLeftDown(wxMouseEvent& event)
{
    const unsigned int hit = RowAt(event.GetPosition());
    if (hit == NoVHeightRow)
        return;
    const auto& rows = data->rows.Rows();
    // A row that can be hit was on screen at the last paint, which placed its star.
    if (rows[hit]->starArea.Contains(event.GetPosition()))
    {
        // A click on the star is reported by itself and leaves the selection alone.
        SendEvent(VHEIGHT_LIST_BOX_ITEM_STAR, hit);
        return;
    }
    // Another click on the selected row sends no second event.
    if (rows[hit] == data->rows.selected)
        return;
    // The selection is changed before the event goes out, so a handler that asks for it sees the
    // new row.
    data->rows.SelectItem(rows[hit]);
    Refresh();
    SendEvent(VHEIGHT_LIST_BOX_ITEM_SELECTED, hit);
}

void VHeightListBox::DoMouseLeftDClick(wxMouseEvent& event)
{
    const unsigned int row = RowAt(event.GetPosition());
    if (row != NoVHeightRow)
        SendEvent(VHEIGHT_LIST_BOX_ITEM_DCLICK, row);
}

void VHeightListBox::DoMouseRightUp(wxMouseEvent& event)
{
    const unsigned int row = RowAt(event.GetPosition());
    if (row != NoVHeightRow)
        SendEvent(VHEIGHT_LIST_BOX_ITEM_RIGHT_UP, row);
}

void VHeightListBox::DoMouseMotion(wxMouseEvent& event)
{
    const unsigned int row = RowAt(event.GetPosition());
    // Leaving the rows keeps the last hovered row lit, and moving within it causes no repaint.
    if (row == NoVHeightRow || data->rows.At(row) == data->rows.hovered)
        return;
    // Follow mode marks the row through its state image and text colour; the hover flag, the
    // tooltip and highlight are not touched.
    if (followMode)
    {
        SetMoveItemStateBitmap(static_cast<int>(row));
        SetMoveItemTextColor(static_cast<int>(row));
        Refresh();
        return;
    }
    const auto item = data->rows.At(row);
    data->rows.Hover(item);
    SetToolTip(item->toolTip);
    // The arrow keys go on from the row the mouse last entered.
    highlight = row;
    Refresh();
}

void VHeightListBox::SetMoveItemStateBitmap(int row)
{
    const auto& rows = data->rows.Rows();
    // Each row uses a pair of states, an even one at rest and the odd one after it under the
    // mouse. With the mouse on row 1 of three rows the states become 0, 3 and 4. States set
    // earlier through SetItemState are overwritten.
    for (int index = 0; index < static_cast<int>(rows.size()); ++index)
        rows[index]->state = 2 * index + (index == row ? 1 : 0);
    ForgetRowHeights();
}

void VHeightListBox::SetMoveItemTextColor(int row)
{
    const wxColour others = ThemeProvider::Instance()->GetColor(ThemeColour::PrimaryText);
    const auto& rows = data->rows.Rows();
    for (int index = 0; index < static_cast<int>(rows.size()); ++index)
        rows[index]->textColour = index == row ? followColour : others;
}

wxString VHeightListBox::ShownSubTitle(const VHeightListBoxItem& item) const
{
    return item.subTitleIsTime ? ListRowText::ShortTime(item.subTitle, today()) : item.subTitle;
}

VHeightListBox::RowLayout VHeightListBox::LayOut(wxDC& dc, VHeightListBoxItem& item, int width)
{
    // Counts full layouts, those for a height as well as those for a paint.
    ++rowLayouts;
    RowLayout layout;
    const int right = width - data->rightPadding;
    layout.star = VHeightListBoxData::ImageOf(data->starImages, item.starState);
    layout.state = VHeightListBoxData::ImageOf(data->stateImages, item.state);
    // With left padding 10, gap 5 and a state image 40 wide, the text starts at 55. An image that
    // is not there takes neither width nor gap.
    layout.textColumn = data->leftPadding;
    for (const wxBitmap* image : {&layout.star, &layout.state})
        if (image->IsOk())
            layout.textColumn += image->GetWidth() + data->gap;

    item.titleSize = VHeightMeasure(dc, data->titleFont, item.title);
    layout.badge = ListRowText::BadgeText(item.badge, VHeightBadgeOverflow);
    // Stored in the item as well, because PaintBadge reads it to centre the badge on its line.
    item.badgeSize = VHeightMeasure(dc, data->thirdFont, layout.badge);
    layout.linePitch = std::max(item.titleSize.GetHeight(), item.badgeSize.GetHeight());

    layout.subTitle = ShownSubTitle(item);
    layout.subTitleWidth = VHeightMeasure(dc, data->secondFont, layout.subTitle).GetWidth();
    // At width 300 with right padding 10 the title may run to 290. A subtitle 50 wide and a gap of
    // 5 bring that down to 235, and an unread image 8 wide with its gap to 222.
    layout.titleLimit = right;
    if (!layout.subTitle.empty())
        layout.titleLimit -= data->gap + layout.subTitleWidth;
    if (item.unread && data->unreadImage.IsOk())
        layout.titleLimit -= data->gap + data->unreadImage.GetWidth();
    {
        const DcTextStyleScope scope(dc, data->titleFont, wxColour());
        layout.titleLines = ListRowText::TitleLines(DcTextMeasurer(dc), item.title, layout.textColumn,
                                                    data->leftPadding, layout.titleLimit, item.titleWrap,
                                                    layout.titleCut);
    }
    // The count stands at the right end of the second line, which stops before it.
    layout.secondLimit = right - VHeightSecondLineInset;
    // BadgeWidth is used here and in PaintBadge alike; if the two differed, text and badge could
    // overlap.
    if (!layout.badge.empty())
        layout.secondLimit -= BadgeWidth(dc, layout.badge) + data->gap;

    const int secondHeight = VHeightMeasure(dc, data->secondFont, item.subText).GetHeight();
    int lines = layout.linePitch;
    if (secondHeight != 0)
        lines += secondHeight + data->lineGap;
    // TitleLines gives at least one line even for an empty title, so this is never negative.
    const int wraps = static_cast<int>(layout.titleLines.size()) - 1;
    lines += wraps * (data->lineGap + layout.linePitch);
    // With a line pitch of 20, a second line of 16 and a line gap of 4 the text takes 40, and one
    // wrap adds 24 to make 64. A state image 48 high fits beside that, so paddings of 8 and 8 give
    // a row of 80.
    layout.height = data->topPadding + data->bottomPadding + std::max(lines, VHeightImageHeight(layout.state));
    return layout;
}

int VHeightListBox::RowHeight(wxDC& dc, VHeightListBoxItem& item, int width)
{
    int height = 0;
    // The height is kept together with its width, because a narrower list may wrap a title into
    // more lines.
    if (!item.FindHeight(width, height))
    {
        height = LayOut(dc, item, width).height;
        item.KeepHeight(width, height);
    }
    return height;
}

int VHeightListBox::DoCalculateTotalHeight(wxDC& dc, int width)
{
    // Time subtitles shorten against today's date, and so change their rows on a new day.
    const wxString day = today();
    const auto& rows = data->rows.Rows();
    if (day != measuredDay)
        for (const auto& row : rows)
            row->ForgetHeights();
    measuredDay = day;
    // Holds the top of each row followed by the total: heights of 20, 30 and 25 give 0, 20, 50 and
    // 75. An empty list leaves the single 0.
    rowTops.assign(1, 0);
    rowTops.reserve(rows.size() + 1);
    for (const auto& row : rows)
        rowTops.push_back(rowTops.back() + RowHeight(dc, *row, width));
    return rowTops.back();
}

void VHeightListBox::ForgetRowHeights()
{
    // For changes of the common look, which can affect every row; a change to a single row goes
    // through SetShapingField instead.
    for (const auto& row : data->rows.Rows())
        row->ForgetHeights();
    InvalidateLayout();
}

// Rows added or reordered without a layout, or a new day, lay the rows out before a paint.
void VHeightListBox::EnsureRowTops()
{
    EnsureLayout();
    if (rowTops.size() != GetCount() + 1 || today() != measuredDay)
        CalculateTotalHeight();
}

void VHeightListBox::DoPaint(wxDC& dc)
{
    if (GetCount() == 0)
    {
        DrawEmptyText(dc);
        return;
    }
    EnsureRowTops();
    // Painting reads one offset past the last row, so it does not start while offsets and rows
    // disagree in number.
    if (rowTops.size() != GetCount() + 1)
        return;
    // From here on RowAt and RowRect work with the position that is about to be shown.
    paintedScrollY = scrollY;
    const int bottom = GetClientSize().GetHeight();
    const auto& rows = data->rows.Rows();
    // Only rows that touch the window are laid out and painted; the search skips those above, and
    // the loop ends at the first row that starts below the window.
    for (unsigned int row = FirstRowReaching(scrollY); row < rows.size() && rowTops[row] - scrollY <= bottom; ++row)
        PaintRow(dc, *rows[row], rowTops[row] - scrollY);
    DrawScrollbars(dc);
}

void VHeightListBox::DrawEmptyText(wxDC& dc)
{
    if (!emptyText.empty())
        dc.DrawText(emptyText, data->leftPadding, data->topPadding);
}

void VHeightListBox::PaintRow(wxDC& dc, VHeightListBoxItem& item, int y)
{
    // Must use the width the heights were measured with, or the row would not fill the space
    // between its offsets.
    const RowLayout layout = LayOut(dc, item, contentWidth);
    const wxRect rect(0, y, contentWidth, layout.height);
    // Selection wins over hover. A colour that was never set is not valid and leaves the
    // background unpainted.
    const wxColour background = item.selected ? data->selectedColour
                                : item.hovered ? data->hilightedColour
                                               : wxColour();
    if (background.IsOk())
    {
        dc.SetPen(wxPen(background, 1));
        dc.SetBrush(wxBrush(background));
        dc.DrawRectangle(rect);
    }
    int x = data->leftPadding;
    const int lineTop = y + data->topPadding;
    // Emptied first, so that a row that lost its star no longer answers clicks in the old place.
    item.starArea = wxRect();
    if (layout.star.IsOk())
    {
        ScaledBitmap::Draw(dc, layout.star, x, lineTop, false);
        item.starArea = wxRect(wxPoint(x, lineTop), layout.star.GetSize());
        x += layout.star.GetWidth() + data->gap;
    }
    if (layout.state.IsOk())
        ScaledBitmap::Draw(dc, layout.state, x, lineTop + item.stateImageOffset, false);
    if (!layout.subTitle.empty())
    {
        const DcTextStyleScope scope(dc, data->secondFont, data->secondColour);
        // The subtitle ends at the right padding; the title limit already leaves this width free.
        dc.DrawText(layout.subTitle, contentWidth - data->rightPadding - layout.subTitleWidth, lineTop);
    }
    PaintTitle(dc, item, layout, lineTop);
    const int wraps = static_cast<int>(layout.titleLines.size()) - 1;
    const int secondTop = lineTop + (wraps + 1) * (data->lineGap + layout.linePitch);
    PaintSecondLine(dc, item, layout, secondTop);

    // The border comes last so that nothing in the row paints over it.
    if (data->borderColour.IsOk())
    {
        dc.SetPen(wxPen(data->borderColour, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
    }
}

void VHeightListBox::PaintTitle(wxDC& dc, const VHeightListBoxItem& item, const RowLayout& layout, int lineTop)
{
    if (item.title.empty())
        return;
    const wxColour colour = item.textColour.IsOk() ? item.textColour : data->secondColour;
    // Opened before measuring as well as drawing, since MiddleCut needs widths in the title font.
    const DcTextStyleScope scope(dc, data->titleFont, colour);
    if (layout.titleCut)
    {
        const DcTextMeasurer measurer(dc);
        // The room is the same that TitleLines judged too small, so decision and cut agree. A
        // wrapping title is never marked as cut and goes on to the loop below.
        dc.DrawText(ListRowText::MiddleCut(measurer, item.title, layout.titleLimit - layout.textColumn, VHeightCutMark),
                    layout.textColumn, lineTop);
        return;
    }
    int top = lineTop;
    for (const ListTextLine& line : layout.titleLines)
    {
        dc.DrawText(item.title.Mid(line.start, line.length), line.x, top);
        top += data->lineGap + layout.linePitch;
    }
}

void VHeightListBox::PaintSecondLine(wxDC& dc, const VHeightListBoxItem& item, const RowLayout& layout, int top)
{
    // PaintBadge draws with the font and colour set here and sets none for itself, so it has to be
    // called within this scope.
    const DcTextStyleScope badgeScope(dc, data->badgeFont, data->badgeColour);
    if (item.unread && data->unreadImage.IsOk())
        ScaledBitmap::Draw(dc, data->unreadImage, layout.textColumn - UnreadImageLeft, top + UnreadImageDown, false);
    PaintBadge(dc, item, layout, top);
    if (item.subText.empty())
        return;
    const DcTextStyleScope scope(dc, data->secondFont, data->secondColour);
    const DcTextMeasurer measurer(dc);
    const int start = layout.textColumn - VHeightSecondLineInset;
    // From start 50 with 10-pixel characters and a limit of 95, four characters are kept, ending
    // at 90, and the cut mark is drawn from 90 on.
    const size_t kept = ListRowText::LengthBelow(measurer, item.subText, start, layout.secondLimit);
    dc.DrawText(item.subText.Left(kept), start, top);
    if (kept < item.subText.length())
        dc.DrawText(VHeightCutMark, start + ListRowText::PrefixWidth(measurer, item.subText, kept), top);
}

// The disc widens for "99+": the text keeps a margin of a few pixels on either side.
int VHeightListBox::BadgeWidth(wxDC& dc, const wxString& badge) const
{
    const int text = VHeightMeasure(dc, data->badgeFont, badge).GetWidth();
    // With a disc 18 wide, a count 7 wide needs 13 and keeps the disc's width, while an overflow
    // text 20 wide stretches it to 26.
    return data->badgeImage.IsOk() ? std::max(data->badgeImage.GetWidth(), text + VHeightBadgeMargin) : text;
}

// The count stands at the right end of the second line, in the close list's disc.
void VHeightListBox::PaintBadge(wxDC& dc, const VHeightListBoxItem& item, const RowLayout& layout, int top)
{
    if (layout.badge.empty())
        return;
    const int width = BadgeWidth(dc, layout.badge);
    const int left = contentWidth - data->rightPadding - width;
    if (!data->badgeImage.IsOk())
    {
        dc.DrawText(layout.badge, left, top);
        return;
    }
    const int height = data->badgeImage.GetHeight();
    const int lineHeight = std::max(item.badgeSize.GetHeight(), VHeightMeasure(dc, data->secondFont, item.subText).GetHeight());
    // Centres the disc on the taller of badge text and second line. A disc higher than the line
    // starts above it: 18 on a line of 16 begins one pixel higher.
    const int badgeTop = top + (lineHeight - height) / 2;
    // The image is scaled only when the text needs more than its own width, and then in width
    // alone; its height stays as it is.
    if (width == data->badgeImage.GetWidth())
        ScaledBitmap::Draw(dc, data->badgeImage, left, badgeTop, true);
    else
        dc.DrawBitmap(wxBitmap(data->badgeImage.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH)), left,
                      badgeTop, true);
    const wxSize text = DcTextMeasurer(dc).GetTextExtent(layout.badge);
    dc.DrawText(layout.badge, left + (width - text.GetWidth()) / 2, badgeTop + (height - text.GetHeight()) / 2);
}
