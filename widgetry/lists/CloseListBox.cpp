/*
 * Runs a scrolling list of equally high rows, from layout and painting to mouse handling and
 * sorting. Rows, colours, images and animation players live in CloseListBoxData; the control turns
 * pointer positions into row indexes, changes that model and reports clicks as events. Layout sets
 * rowHeight, on which painting and hit testing both rest, so no row can be hit before the first
 * layout. A press on a button is remembered and the release decides what happens. A timer sorts
 * the rows while a comparator is set.
 */
#include "CloseListBox.h"

#include "DcTextMeasurer.h"
#include "DcTextStyleScope.h"
#include "ListRowText.h"
#include "ScaledBitmap.h"
#include "ThemeProvider.h"

#include <wx/dc.h>

#include <algorithm>

namespace
{
// The largest unsigned value, so it fails a test such as row < GetCount() without a check of its
// own.
constexpr unsigned int NoCloseRow = static_cast<unsigned int>(-1);
// Every row is as tall as this CJK ideograph in either font.
const wxString CloseRowHeightSample = wxString::FromUTF8("\xE5\x9B\xA2");
// The height of this sample, not of a row's own text, places both text lines, so they stand alike
// in each row.
const wxString CloseTextMiddleSample = "a";

int CloseImageHeight(const wxBitmap& bitmap)
{
    // An invalid bitmap counts as 0 high and so cannot raise the row height.
    return bitmap.IsOk() ? std::max(bitmap.GetHeight(), 0) : 0;
}
}

// Handed to both MiddleCut and BadgeText, so names and badges use the same sign.
const wxString CloseListBox::DefaultMore = "...";

wxIMPLEMENT_DYNAMIC_CLASS(CloseListBox, OwnerDrawScrolledWindow);

wxBEGIN_EVENT_TABLE(CloseListBox, OwnerDrawScrolledWindow)
    EVT_TIMER(wxID_ANY, CloseListBox::OnTimer)
wxEND_EVENT_TABLE()

CloseListBox::CloseListBox()
{
    Init();
}

CloseListBox::CloseListBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                           long style, const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

void CloseListBox::Init()
{
    // Made before Create runs, since the methods here use the data without testing the pointer.
    data.reset(new CloseListBoxData);
    data->badgeImage = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::BadgeBackground);
    rowHeight = 0;
    closeHovered = false;
    pressedRow = NoCloseRow;
    leftDown = false;
}

bool CloseListBox::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                          long style, const wxString& name)
{
    // The base strips border and native scroll-bar styles: the list draws its own bar.
    if (!OwnerDrawScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;
    // Ticks reach OnTimer only once the window owns the timer, so a comparator is to be set after
    // Create.
    sortTimer.SetOwner(this);
    return true;
}

CloseListBox::~CloseListBox()
{
    sortTimer.Stop();
}

unsigned int CloseListBox::GetCount() const
{
    return data->rows.Count();
}

unsigned int CloseListBox::AddItem(const wxString& text, int state, wxClientData* clientData)
{
    return InsertItem(GetCount(), text, state, clientData);
}

unsigned int CloseListBox::InsertItem(unsigned int n, const wxString& text, int state,
                                      wxClientData* clientData)
{
    const unsigned int index = data->rows.Emplace(n, text, state, clientData);
    // The total height depends on the count, so it is worked out again only when a row was really
    // added.
    if (index != NoCloseRow)
        CalculateTotalHeight();
    return index;
}

void CloseListBox::DeleteItem(unsigned int n)
{
    // This also turns away -1, which becomes the largest unsigned value.
    if (n >= GetCount())
        return;
    data->rows.Erase(n, ListRowModel<CloseListBoxItem>::LastRowSuccessor::PreviousRow);
    CalculateTotalHeight();
    Refresh();
}

void CloseListBox::DeleteAll()
{
    data->rows.Clear();
}

void CloseListBox::MoveItem(unsigned int from, unsigned int to)
{
    // A move leaves the count and so the total height alone; a repaint is enough.
    if (data->rows.Move(from, to))
        Refresh();
}

unsigned int CloseListBox::GetSelection() const
{
    return data->rows.Selection();
}

unsigned int CloseListBox::SetSelection(unsigned int n)
{
    // Sends no event, unlike a click, so a handler of the selection event may call this without
    // calling itself again.
    const unsigned int old = data->rows.Select(n);
    Refresh();
    return old;
}

void CloseListBox::ClearSelection()
{
    data->rows.ClearSelection();
}

void CloseListBox::ScrollToSelection()
{
    const int count = static_cast<int>(GetCount());
    // Besides having nothing to scroll to, an empty list would make the next step divide by zero.
    if (count == 0)
        return;
    // The share of one row in the virtual height: 10 rows in a height of 400 give 40, so selected
    // row 3 is scrolled to 120.
    const int pitch = GetVirtualSize().GetHeight() / count;
    const unsigned int selection = GetSelection();
    const int index = selection == ListRowModel<CloseListBoxItem>::None ? -1 : static_cast<int>(selection);
    SetScrollY(index * pitch);
}

void CloseListBox::SetItemState(unsigned int n, int state)
{
    data->rows.CheckedSet(n, &CloseListBoxItem::state, state);
}

int CloseListBox::GetItemState(unsigned int n) const
{
    return data->rows.CheckedGet(n, &CloseListBoxItem::state);
}

void CloseListBox::SetItemStarState(unsigned int n, int starState)
{
    data->rows.CheckedSet(n, &CloseListBoxItem::starState, starState);
}

int CloseListBox::GetItemStarState(unsigned int n) const
{
    return data->rows.CheckedGet(n, &CloseListBoxItem::starState);
}

void CloseListBox::SetItemText(unsigned int n, const wxString& text)
{
    data->rows.CheckedSet(n, &CloseListBoxItem::text, text);
}

wxString CloseListBox::GetItemText(unsigned int n) const
{
    return data->rows.CheckedGet(n, &CloseListBoxItem::text);
}

void CloseListBox::SetItemSubText(unsigned int n, const wxString& text)
{
    data->rows.CheckedSet(n, &CloseListBoxItem::subText, text);
}

wxString CloseListBox::GetItemSubText(unsigned int n) const
{
    return data->rows.CheckedGet(n, &CloseListBoxItem::subText);
}

void CloseListBox::SetItemData(unsigned int n, wxClientData* clientData)
{
    // The row becomes the owner and deletes the data it held before. If there is no row n, nothing
    // takes clientData and it remains the caller's to free.
    if (const auto item = data->rows.CheckedAt(n))
        item->SetData(clientData);
}

wxClientData* CloseListBox::GetItemData(unsigned int n) const
{
    const auto item = data->rows.CheckedAt(n);
    // The row still owns the data, so the caller must not delete it, nor keep the pointer after
    // the row is gone.
    return item ? item->GetData() : nullptr;
}

void CloseListBox::SetItemBadge(unsigned int n, int badge)
{
    data->rows.CheckedSet(n, &CloseListBoxItem::badge, badge);
}

int CloseListBox::GetItemBadge(unsigned int n) const
{
    return data->rows.CheckedGet(n, &CloseListBoxItem::badge);
}

void CloseListBox::AnimateItem(unsigned int n, bool animate)
{
    const auto item = data->rows.CheckedAt(n);
    if (!item)
        return;
    // Only a real change counts; asking for the state the row already has causes no repaint.
    const bool switchedOn = !item->animated && animate;
    const bool switchedOff = item->animated && !animate;
    item->animated = animate;
    // Painted at once: the paint tells the host to tick again.
    if (switchedOn)
        Refresh();
    if (!switchedOff)
        return;
    const auto& rows = data->rows.Rows();
    // While another row is still animated, the next step of its animation repaints the list and
    // this row with it. Only when the last one stops is a repaint needed here.
    if (std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row->animated; }))
        Refresh();
}

void CloseListBox::SetItemPaddings(int left, int top, int right, int bottom, int gap, int sixth)
{
    data->leftPadding = left;
    data->topPadding = top;
    data->rightPadding = right;
    data->bottomPadding = bottom;
    data->gap = gap;
    data->unusedPadding = sixth;
}

void CloseListBox::SetItemStateBitmap(int state, const wxBitmap& bitmap)
{
    // State images count towards the row height, so a taller one makes the rows higher at the next
    // layout.
    data->stateImages[state] = bitmap;
}

void CloseListBox::SetItemStarBitmap(int starState, const wxBitmap& bitmap)
{
    // The image for state 0 also sets the clickable area in StarArea. Star images do not add to
    // the row height.
    data->starImages[starState] = bitmap;
}

void CloseListBox::SetItemFonts(const wxFont& text, const wxFont& subText)
{
    data->textFont = text;
    data->subTextFont = subText;
}

void CloseListBox::SetItemColors(const wxColour& text, const wxColour& subText)
{
    data->textColour = text;
    data->subTextColour = subText;
}

void CloseListBox::SetItemHilightedColor(const wxColour& colour)
{
    data->hilightedColour = colour;
}

void CloseListBox::SetItemSelectedColor(const wxColour& colour)
{
    data->selectedColour = colour;
}

void CloseListBox::SetItemBadgeFont(const wxFont& font)
{
    data->badgeFont = font;
}

void CloseListBox::SetItemBadgeColor(const wxColour& colour)
{
    data->badgeColour = colour;
}

void CloseListBox::SetCloseBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed)
{
    // The normal image sets the clickable area and counts towards the row height. Without it
    // CloseArea is empty and no row can be closed by a click.
    closeNormal = normal;
    closeHover = hover;
    closePressed = pressed;
}

namespace
{
void SetCloseListAnimation(AnimationPlayer& player, const wxAnimation& animation,
                           const std::vector<int>& delays)
{
    player.SetAnimation(animation, delays);
    // The player draws at the animation's own size, and PaintLeadingImage uses these two numbers
    // to centre it and to place the text after it.
    player.drawWidth = animation.GetSize().GetWidth();
    player.drawHeight = animation.GetSize().GetHeight();
}
}

void CloseListBox::SetNormalAnimation(const wxAnimation& animation, const std::vector<int>& delays)
{
    SetCloseListAnimation(data->normalPlayer, animation, delays);
}

void CloseListBox::SetHighlightAnimation(const wxAnimation& animation, const std::vector<int>& delays)
{
    SetCloseListAnimation(data->highlightPlayer, animation, delays);
}

void CloseListBox::SetSelectedAnimation(const wxAnimation& animation, const std::vector<int>& delays)
{
    SetCloseListAnimation(data->selectedPlayer, animation, delays);
}

void CloseListBox::SetAnimation(const wxAnimation& animation, const std::vector<int>& delays, bool selected)
{
    // The highlight player is out of reach here; a hovered row's animation is set through
    // SetHighlightAnimation.
    SetCloseListAnimation(selected ? data->selectedPlayer : data->normalPlayer, animation, delays);
}

void CloseListBox::SetSortFunction(Comparator comparator)
{
    // An empty comparator ends the sorting and leaves the rows in their present order. A new one
    // does not sort at once: the first sort comes with the first tick, a period later.
    data->comparator = std::move(comparator);
    StartOrStopSortTimer();
}

bool CloseListBox::ShowsMotion() const
{
    const auto& rows = data->rows.Rows();
    // One animated row is enough to report motion, even if the base class has none of its own.
    return OwnerDrawScrolledWindow::ShowsMotion() ||
           std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row->animated; });
}

// The players belong to the list and not to the rows, so animated rows with the same look show the
// same frame. The search ends at the first player that advances, as one Refresh covers the whole
// list.
void CloseListBox::AdvanceMotion()
{
    for (const auto& row : data->rows.Rows())
    {
        if (!row->animated)
            continue;
        if (data->normalPlayer.Advance() || data->highlightPlayer.Advance() ||
            data->selectedPlayer.Advance())
        {
            Refresh();
            return;
        }
    }
}

unsigned int CloseListBox::RowAt(const wxPoint& point) const
{
    // Before the first layout the row height is still 0.
    if (rowHeight <= 0 || point.y + scrollY < 0)
        return NoCloseRow;
    // With rows 40 high and scrolled by 100, a point at y 30 gives 130 / 40, row 3. Negative sums
    // were turned away above because the division rounds towards zero: -5 / 40 would name row 0.
    const unsigned int row = static_cast<unsigned int>((point.y + scrollY) / rowHeight);
    return row < GetCount() ? row : NoCloseRow;
}

wxRect CloseListBox::RowArea(unsigned int row) const
{
    if (rowHeight <= 0 || row >= GetCount())
        return wxRect();
    // The reverse of RowAt: row 3 with height 40 and a scroll of 100 has its top at 20.
    return wxRect(0, static_cast<int>(row) * rowHeight - scrollY, GetClientSize().GetWidth(), rowHeight);
}

wxRect CloseListBox::CloseArea(unsigned int row) const
{
    if (!IsClosable() || !closeNormal.IsOk())
        return wxRect();
    // Must match where PaintCloseButton draws. In a content width of 300 with a right padding of
    // 5, a 16 pixel image starts at 279 in both. The row is not checked against the count; the
    // callers here pass rows that came from RowAt.
    const int top = static_cast<int>(row) * rowHeight + (rowHeight - closeNormal.GetHeight()) / 2 - scrollY;
    return wxRect(contentWidth - data->rightPadding - closeNormal.GetWidth(), top,
                  closeNormal.GetWidth(), closeNormal.GetHeight());
}

wxRect CloseListBox::StarArea(unsigned int row) const
{
    // The image for state 0 stands for each row, whatever star state the row has; without that
    // image no star can be clicked.
    const wxBitmap star = CloseListBoxData::ImageOf(data->starImages, 0);
    if (!star.IsOk())
        return wxRect();
    const int top = static_cast<int>(row) * rowHeight + (rowHeight - star.GetHeight()) / 2 - scrollY;
    return wxRect(data->leftPadding, top, star.GetWidth(), star.GetHeight());
}

void CloseListBox::CalculateItemHeight(wxDC& dc, int)
{
    // Finds the tallest of the close image, a line in either text font and the state images. Star,
    // badge and animation sizes are left out.
    int tallest = IsClosable() ? CloseImageHeight(closeNormal) : 0;
    const wxFont font = dc.GetFont();
    for (const wxFont& textFont : {data->textFont, data->subTextFont})
    {
        if (textFont.IsOk())
            dc.SetFont(textFont);
        tallest = std::max(tallest, DcTextMeasurer(dc).GetTextExtent(CloseRowHeightSample).GetHeight());
        // Put back in each round, so that a missing second font is measured with the DC's own font
        // and not with the first one.
        dc.SetFont(font);
    }
    for (const auto& state : data->stateImages)
        tallest = std::max(tallest, CloseImageHeight(state.second));
    // Paddings of 5 and 5 around a tallest part of 32 give rows of 42.
    rowHeight = data->topPadding + data->bottomPadding + tallest;
}

bool CloseListBox::IsClosable() const
{
    // Asked of the list as a whole: no row can switch its close button off.
    return GetCount() > 0;
}

void CloseListBox::OnTimer(wxTimerEvent&)
{
    Sort();
}

void CloseListBox::StartOrStopSortTimer()
{
    // Starting a running timer begins its period anew, so replacing the comparator puts the next
    // sort off by a full period.
    if (data->comparator)
        sortTimer.Start(SortPeriodMs, wxTIMER_CONTINUOUS);
    else
        sortTimer.Stop();
}

void CloseListBox::Sort()
{
    // True whenever a comparator is set, even if no row moved, so each tick repaints.
    if (data->Sort())
        Refresh();
}

void CloseListBox::SendEvent(wxEventType type, unsigned int row)
{
    CloseListBoxEvent event(GetId(), type, row);
    // The handler has finished when this returns; CloseRow counts on that before it deletes the
    // row.
    HandleWindowEvent(event);
}

int CloseListBox::DoCalculateTotalHeight(wxDC& dc, int width)
{
    // Sets rowHeight, so it must come before the product: 12 rows of 42 make 504.
    CalculateItemHeight(dc, width);
    return static_cast<int>(GetCount()) * rowHeight;
}

void CloseListBox::DoMouseLeftDown(wxMouseEvent& event)
{
    // Set even when the press hits no row or button, because DoMouseLeftUp ignores a release
    // without it.
    leftDown = true;
    const unsigned int row = RowAt(event.GetPosition());
    if (row == NoCloseRow)
        return;
    // Only a press on one of the two buttons is remembered, by its row.
    if (CloseArea(row).Contains(event.GetPosition()) || StarArea(row).Contains(event.GetPosition()))
        pressedRow = row;
}

void CloseListBox::DoMouseLeftUp(wxMouseEvent& event)
{
    // A press that began in another window and ends here must not select anything.
    if (!leftDown)
        return;
    leftDown = false;
    // A release ends the press wherever it happens, as on a button: a stale press on a close
    // button must never close a conversation later.
    const unsigned int pressed = pressedRow;
    pressedRow = NoCloseRow;
    const unsigned int row = RowAt(event.GetPosition());
    if (row == NoCloseRow)
        return;
    // A button acts only if the press was on a button of the same row. Pressed on the close button
    // of row 2 and released on that of row 3, the click falls through to the last branch and
    // selects row 3.
    if (row == pressed && CloseArea(row).Contains(event.GetPosition()))
        CloseRow(row);
    else if (row == pressed && StarArea(row).Contains(event.GetPosition()))
        SendEvent(CLOSE_LIST_BOX_ITEM_STAR, row);
    else
        SelectRowByClick(row);
}

// The toolkit turns the second of two quick presses into a double click and sends no press
// for it. Rows move under the pointer while buyers write, so that press may be meant for another
// row: it selects the row it is released on, and never closes one or toggles a star.
void CloseListBox::DoMouseLeftDClick(wxMouseEvent&)
{
    // Counts as a press, or the release that follows would be ignored and select nothing.
    leftDown = true;
    pressedRow = NoCloseRow;
}

void CloseListBox::CloseRow(unsigned int row)
{
    // The caller sees the row still in the list while it handles the close.
    SendEvent(CLOSE_LIST_BOX_ITEM_CLOSED, row);
    // Any row index the caller kept for a later row is one too high from here on.
    DeleteItem(row);
    // Sent even if another row was closed than the selected one, since the selected row's index
    // may have changed.
    SendEvent(CLOSE_LIST_BOX_ITEM_SELECTED, GetSelection());
}

void CloseListBox::SelectRowByClick(unsigned int row)
{
    const auto item = data->rows.At(row);
    // A click on the row already selected sends no event, so the caller hears of changes only.
    if (!item || item == data->rows.selected)
        return;
    // Selected before the event goes out, so a handler that asks GetSelection gets the new row.
    data->rows.SelectItem(item);
    SendEvent(CLOSE_LIST_BOX_ITEM_SELECTED, row);
    Refresh();
}

void CloseListBox::DoMouseMotion(wxMouseEvent& event)
{
    const unsigned int row = RowAt(event.GetPosition());
    if (row == NoCloseRow)
    {
        // Off the rows nothing is hovered, so both the button's flag and the row's mark are
        // dropped.
        closeHovered = false;
        data->rows.Hover(nullptr);
        Refresh();
        return;
    }
    if (closeNormal.IsOk())
        SetCloseHover(CloseArea(row).Contains(event.GetPosition()), row);
    // What Hover returns decides on the full repaint; a change over the button alone repaints just
    // its area through SetCloseHover.
    if (data->rows.Hover(data->rows.At(row)))
        Refresh();
}

void CloseListBox::SetCloseHover(bool hover, unsigned int row)
{
    if (hover == closeHovered)
        return;
    // One flag serves the whole list because only the hovered row draws its button.
    closeHovered = hover;
    RefreshRect(CloseArea(row));
}

void CloseListBox::DoPaint(wxDC& dc)
{
    const auto& rows = data->rows.Rows();
    const int clientHeight = GetClientSize().GetHeight();
    for (size_t index = 0; index < rows.size(); ++index)
    {
        const int y = static_cast<int>(index) * rowHeight - scrollY;
        // Rows outside the view change nothing that is seen.
        if (y + rowHeight < 0 || y > clientHeight)
            continue;
        PaintRow(dc, *rows[index], y);
    }
    // Drawn last so that the bar lies over the rows.
    DrawScrollbars(dc);
}

void CloseListBox::PaintRow(wxDC& dc, const CloseListBoxItem& item, int y)
{
    // Selection wins over hovering. With neither, or with a colour never set, the colour is
    // invalid and the row gets no fill of its own.
    const wxColour background = item.selected ? data->selectedColour
                                : item.hovered ? data->hilightedColour
                                               : wxColour();
    if (background.IsOk())
    {
        // The pen takes the fill colour too, or the rectangle would be outlined with whatever pen
        // was set before.
        dc.SetPen(wxPen(background, 1));
        dc.SetBrush(wxBrush(background));
        dc.DrawRectangle(0, y, contentWidth, rowHeight);
    }
    const int x = PaintLeadingImage(dc, item, data->leftPadding, y);
    // Images push x to the right while button and badge pull this edge to the left; the text gets
    // the room between. With a width of 300, paddings and gap of 5, a 16 pixel star, a 32 pixel
    // state image, a 16 pixel button and a 20 pixel badge, x is 63, the edge ends at 249 and the
    // text has 186.
    int right = contentWidth - data->rightPadding;
    right = PaintCloseButton(dc, item, right, y);
    right = PaintBadge(dc, item, right, y);
    PaintTexts(dc, item, x, y, right - x);
}

int CloseListBox::PaintLeadingImage(wxDC& dc, const CloseListBoxItem& item, int x, int y)
{
    const wxBitmap star = CloseListBoxData::ImageOf(data->starImages, item.starState);
    if (star.IsOk())
    {
        ScaledBitmap::Draw(dc, star, x, y + (rowHeight - star.GetHeight()) / 2, false);
        x += star.GetWidth() + data->gap;
    }
    // An animation takes the place of the state image, so the state is not looked up for such a
    // row.
    if (item.animated)
    {
        AnimationPlayer& player = PlayerFor(item);
        player.Draw(dc, x, y + (rowHeight - player.drawHeight) / 2, false);
        return x + player.drawWidth + data->gap;
    }
    const wxBitmap state = CloseListBoxData::ImageOf(data->stateImages, item.state);
    if (state.IsOk())
    {
        ScaledBitmap::Draw(dc, state, x, y + (rowHeight - state.GetHeight()) / 2, false);
        x += state.GetWidth() + data->gap;
    }
    return x;
}

AnimationPlayer& CloseListBox::PlayerFor(const CloseListBoxItem& item)
{
    // The same precedence as for the background in PaintRow, so colour and animation agree.
    if (item.selected)
        return data->selectedPlayer;
    return item.hovered ? data->highlightPlayer : data->normalPlayer;
}

const wxBitmap& CloseListBox::ShownCloseImage() const
{
    // Without a hover image the normal one stays, so the button does not vanish under the pointer.
    return closeHovered && closeHover.IsOk() ? closeHover : closeNormal;
}

int CloseListBox::PaintCloseButton(wxDC& dc, const CloseListBoxItem& item, int right, int y)
{
    // The room follows the image shown and CloseArea the normal one; they agree when both images
    // have the same size.
    const wxBitmap& image = ShownCloseImage();
    if (!image.IsOk())
        return right;
    // Every row keeps the button's room, so texts do not move when the pointer does.
    right -= image.GetWidth();
    if (item.hovered)
        ScaledBitmap::Draw(dc, image, right, y + (rowHeight - image.GetHeight()) / 2, true);
    return right - data->gap;
}

int CloseListBox::PaintBadge(wxDC& dc, const CloseListBoxItem& item, int right, int y)
{
    const wxString badge = ListRowText::BadgeText(item.badge, DefaultMore);
    // Without a badge neither its image nor a gap is taken off, and the text may run up to the
    // close button's room.
    if (badge.empty())
        return right;
    const DcTextStyleScope restore(dc, data->badgeFont, data->badgeColour);
    const wxBitmap& image = data->badgeImage;
    if (image.IsOk())
    {
        right -= image.GetWidth();
        // Centred in the row like every other image of it.
        const int top = y + (rowHeight - image.GetHeight()) / 2;
        ScaledBitmap::Draw(dc, image, right, top, false);
        const wxSize text = DcTextMeasurer(dc).GetTextExtent(badge);
        // Centred on the image: a text 8 wide on an image 20 wide starts 6 pixels in.
        dc.DrawText(badge, right + (image.GetWidth() - text.GetWidth()) / 2,
                    top + (image.GetHeight() - text.GetHeight()) / 2);
    }
    return right - data->gap;
}

void CloseListBox::PaintTexts(wxDC& dc, const CloseListBoxItem& item, int x, int y, int room)
{
    if (!item.text.empty())
    {
        const DcTextStyleScope restore(dc, data->textFont, data->textColour);
        const DcTextMeasurer measurer(dc);
        // The first line is centred on the row's middle and the second starts where it ends. In a
        // row of 42 with samples 16 high they begin 13 and 29 pixels below the row's top.
        const int top = y + rowHeight / 2 - measurer.GetTextExtent(CloseTextMiddleSample).GetHeight() / 2;
        // The cut name ends within the room: beyond it lies the badge.
        dc.DrawText(ListRowText::MiddleCut(measurer, item.text, room, DefaultMore), x, top);
    }
    if (!item.subText.empty())
    {
        const DcTextStyleScope restore(dc, data->subTextFont, data->subTextColour);
        const int top = y + rowHeight / 2 +
                        DcTextMeasurer(dc).GetTextExtent(CloseTextMiddleSample).GetHeight() / 2;
        dc.DrawText(item.subText, x, top);
    }
}
