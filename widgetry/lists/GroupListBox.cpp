/*
 * Shows collapsible groups of rows in an owner-drawn scrolled list and reports clicks on headers
 * and rows as events. Groups are addressed by name and rows by id; both live in data, which Init
 * creates before anything else. A row whose text or state changes is measured again, and
 * DoCalculateTotalHeight adds up the headers and the rows of expanded groups. DoPaint walks the
 * same groups and rows from the scroll position and records where each was drawn. HitTest reads
 * those rectangles, so mouse handling relies on the last paint.
 */
#include "GroupListBox.h"

#include "DcTextMeasurer.h"
#include "DcTextStyleScope.h"
#include "ListRowText.h"
#include "ScaledBitmap.h"
#include "WidgetryTexts.h"

#include <wx/datetime.h>
#include <wx/dc.h>

#include <algorithm>

namespace
{
// Second lines stop this far before the right edge and start this far left of the text.
constexpr int GroupSecondLineInset = 5;

// An invalid bitmap counts as 0 high, so callers can take a maximum without asking whether there
// is a picture.
int GroupImageHeight(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? std::max(bitmap.GetHeight(), 0) : 0;
}

int GroupTextHeight(wxDC& dc, const wxFont& font, const wxString& text)
{
    // The font is set for this one measurement and then put back; the invalid colour leaves the
    // DC's colour alone.
    const DcTextStyleScope scope(dc, font, wxColour());
    return DcTextMeasurer(dc).GetTextExtent(text).GetHeight();
}

void GroupFill(wxDC& dc, const wxRect& rect, const wxColour& fill, const wxColour& border)
{
    // DrawRectangle strokes its outline with the pen in any case, so without a valid border colour
    // the pen takes the fill colour.
    dc.SetPen(wxPen(border.IsOk() ? border : fill, 1));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(rect);
}

// Draws `text` from `x` within `limit`, ending in the cut mark where it does not fit.
void GroupDrawCutText(wxDC& dc, const wxString& text, int x, int top, size_t kept)
{
    // The value in kept is the number of characters to show; the mark goes where they end. With 5
    // of 9 characters kept, it starts at x plus the width of the first 5.
    dc.DrawText(text.Left(kept), x, top);
    if (kept < text.length())
        dc.DrawText(WidgetryTexts::CutMark, x + ListRowText::PrefixWidth(DcTextMeasurer(dc), text, kept), top);
}
}

// Answered by lookups that find no row, and by AddItem when the group is unknown.
const long GroupListBox::InvalidId = 0;

wxIMPLEMENT_DYNAMIC_CLASS(GroupListBox, OwnerDrawScrolledWindow);

wxBEGIN_EVENT_TABLE(GroupListBox, OwnerDrawScrolledWindow)
    EVT_TIMER(wxID_ANY, GroupListBox::OnTimer)
wxEND_EVENT_TABLE()

GroupListBox::GroupListBox()
{
    Init();
}

GroupListBox::GroupListBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                           long style, const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

void GroupListBox::Init()
{
    data.reset(new GroupListBoxData);
    // Asked for at each use and not stored, so descriptions shown as times follow the change of
    // day.
    today = [] { return wxDateTime::Today().FormatISODate(); };
}

bool GroupListBox::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                          long style, const wxString& name)
{
    if (!OwnerDrawScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;
    // Ticks go to this window's own event table; the timer stays idle until a sort or partition
    // function is set.
    timer.SetOwner(this);
    return true;
}

GroupListBox::~GroupListBox()
{
    // Ends the ticks before the window they are sent to goes away.
    timer.Stop();
}

void GroupListBox::AddGroup(const wxString& name, const wxString& text, wxClientData* clientData, bool showImage)
{
    data->groups.push_back(std::make_shared<GroupListGroup>(name, text, clientData, showImage));
    InvalidateLayout();
}

void GroupListBox::InsertGroup(const wxString& before, const wxString& name, const wxString& text,
                               wxClientData* clientData)
{
    auto& groups = data->groups;
    // If before names no group, the search looks for a null pointer, ends at end(), and the new
    // group is appended.
    const auto place = std::find(groups.begin(), groups.end(), data->FindGroup(before));
    groups.insert(place, std::make_shared<GroupListGroup>(name, text, clientData, true));
    InvalidateLayout();
}

void GroupListBox::DeleteGroup(const wxString& name)
{
    auto& groups = data->groups;
    const auto found = std::find(groups.begin(), groups.end(), data->FindGroup(name));
    if (found == groups.end())
        return;
    // Must come before the erase, after which found no longer points to the group.
    data->ForgetGroupItems(**found);
    groups.erase(found);
    InvalidateLayout();
}

void GroupListBox::DeleteAllGroups()
{
    data->ForgetAllItems();
    data->groups.clear();
    InvalidateLayout();
}

void GroupListBox::SetGroupName(const wxString& name, const wxString& newName)
{
    // The name is the key the other methods look up, so callers have to use newName from here on.
    // The header shows the group's text, not its name.
    if (const auto group = data->FindGroup(name))
        group->name = newName;
}

void GroupListBox::SetGroupText(const wxString& name, const wxString& text)
{
    if (const auto group = data->FindGroup(name))
        group->text = text;
}

wxString GroupListBox::GetGroupText(const wxString& name)
{
    const auto group = data->FindGroup(name);
    return group ? group->text : wxString();
}

void GroupListBox::SetGroupData(const wxString& name, wxClientData* clientData)
{
    if (const auto group = data->FindGroup(name))
        group->SetData(clientData);
}

wxClientData* GroupListBox::GetGroupData(const wxString& name) const
{
    const auto group = data->FindGroup(name);
    return group ? group->GetData() : nullptr;
}

void GroupListBox::ExpandGroup(const wxString& name)
{
    ExpandGroup(name, true);
}

void GroupListBox::CollapseGroup(const wxString& name)
{
    ExpandGroup(name, false);
}

void GroupListBox::ExpandGroup(const wxString& name, bool expand)
{
    const auto group = data->FindGroup(name);
    if (!group)
        return;
    // Rows keep their measured heights while the group is collapsed, so expanding it again does
    // not measure them anew.
    group->expanded = expand;
    InvalidateLayout();
}

bool GroupListBox::IsExpanded(wxString& name)
{
    // An unknown group counts as collapsed.
    const auto group = data->FindGroup(name);
    return group && group->expanded;
}

wxString GroupListBox::GetGroupName(unsigned int index)
{
    return index < data->groups.size() ? data->groups[index]->name : wxString();
}

wxString GroupListBox::GetGroupName(const wxClientData* clientData, DataEqual equal)
{
    if (!clientData || !equal)
        return wxString();
    // The first match in group order wins; the group's own data is passed as the first argument.
    for (const auto& group : data->groups)
        if (equal(group->GetData(), clientData))
            return group->name;
    return wxString();
}

unsigned int GroupListBox::GetGroupCount() const
{
    return static_cast<unsigned int>(data->groups.size());
}

bool GroupListBox::ContainsGroup(const wxString& name) const
{
    return data->FindGroup(name) != nullptr;
}

long GroupListBox::AddItem(const wxString& groupName, const wxString& text, int state,
                           wxClientData* clientData, const wxString& toolTip)
{
    const auto group = data->FindGroup(groupName);
    if (!group)
        return InvalidId;
    const auto item = std::make_shared<GroupListItem>(text, state, clientData, toolTip);
    data->AddItem(group, item);
    // Collapsed groups add just their header to the total height, so a row added to one does not
    // alter the layout.
    if (group->expanded)
        InvalidateLayout();
    return item->GetId();
}

void GroupListBox::DeleteItem(long id)
{
    const auto found = data->FindItem(id);
    if (!found.item)
        return;
    data->RemoveItem(found);
    // The group is still reachable through found after its row is gone.
    if (found.group->expanded)
        InvalidateLayout();
}

void GroupListBox::MoveItem(long id, const wxString& toGroup, const wxString& fromGroup)
{
    const auto to = data->FindGroup(toGroup);
    const auto found = data->FindItem(id);
    // An empty fromGroup accepts the row from wherever it is; otherwise the row must be in that
    // group now, or nothing moves.
    if (!to || !found.item || (!fromGroup.empty() && found.group != data->FindGroup(fromGroup)))
        return;
    data->MoveItem(found, to);
    // One expanded group of the two is enough to change the total height.
    if (found.group->expanded || to->expanded)
        InvalidateLayout();
}

void GroupListBox::RowLooksChanged(const GroupListBoxData::Located& found)
{
    // Done for a collapsed group too, so that the height is right when the group is expanded
    // later.
    GroupListBoxData::Remeasure(*found.group, found.item);
    if (found.group->expanded)
        InvalidateLayout();
}

void GroupListBox::AllRowsLookChanged()
{
    // Paddings, margins, fonts and state pictures can enter the height of any row, so no stored
    // height is kept.
    data->RemeasureAll();
    InvalidateLayout();
}

long GroupListBox::GetFirstItem(const wxString& groupName)
{
    const auto group = data->FindGroup(groupName);
    return group && !group->items.empty() ? group->items.front()->GetId() : InvalidId;
}

long GroupListBox::GetNextItem(const wxString& groupName, long id)
{
    const auto group = data->FindGroup(groupName);
    if (!group)
        return InvalidId;
    const size_t next = group->IndexOf(id) + 1;
    // A walk begins with GetFirstItem and ends here with InvalidId after the last row.
    return next < group->items.size() ? group->items[next]->GetId() : InvalidId;
}

long GroupListBox::FindItem(const wxString& groupName, const wxClientData* clientData, DataEqual equal)
{
    const auto group = data->FindGroup(groupName);
    // Null client data is passed on to equal, unlike in the group lookup, which refuses it.
    if (!group || !equal)
        return InvalidId;
    for (const auto& item : group->items)
        if (equal(item->GetData(), clientData))
            return item->GetId();
    return InvalidId;
}

wxString GroupListBox::GetItemGroup(long id) const
{
    const auto found = data->FindItem(id);
    return found.group ? found.group->name : wxString();
}

void GroupListBox::SetItemState(long id, int state)
{
    const auto found = data->FindItem(id);
    // Setting the state the row already has returns early and spares the measuring; the text
    // setters below do the same.
    if (!found.item || found.item->state == state)
        return;
    found.item->state = state;
    RowLooksChanged(found);
}

int GroupListBox::GetItemState(long id) const
{
    const auto item = data->FindItem(id).item;
    return item ? item->state : 0;
}

void GroupListBox::SetItemText(long id, const wxString& text)
{
    const auto found = data->FindItem(id);
    if (!found.item || found.item->text == text)
        return;
    found.item->text = text;
    RowLooksChanged(found);
}

wxString GroupListBox::GetItemText(long id) const
{
    const auto item = data->FindItem(id).item;
    return item ? item->text : wxString();
}

void GroupListBox::SetItemTextDesc(long id, const wxString& text)
{
    // ItemHeight does not count the description, which is drawn beside the text, so the row needs
    // no new measuring.
    if (const auto item = data->FindItem(id).item)
        item->description = text;
}

wxString GroupListBox::GetItemTextDesc(long id)
{
    const auto item = data->FindItem(id).item;
    return item ? item->description : wxString();
}

void GroupListBox::SetItemTextDescTimeShow(long id, bool asTime)
{
    // Switches how the description is shown; the stored text stays as given, and GetItemTextDesc
    // returns it unshortened.
    if (const auto item = data->FindItem(id).item)
        item->descriptionIsTime = asTime;
}

void GroupListBox::SetItemSubText(long id, const wxString& text)
{
    const auto found = data->FindItem(id);
    if (!found.item || found.item->subText == text)
        return;
    // Going from empty to filled gives the row a second line, so its height has to be worked out
    // again.
    found.item->subText = text;
    RowLooksChanged(found);
}

wxString GroupListBox::GetItemSubText(long id) const
{
    const auto item = data->FindItem(id).item;
    return item ? item->subText : wxString();
}

void GroupListBox::SetItemData(long id, wxClientData* clientData)
{
    if (const auto item = data->FindItem(id).item)
        item->SetData(clientData);
}

wxClientData* GroupListBox::GetItemData(long id) const
{
    const auto item = data->FindItem(id).item;
    return item ? item->GetData() : nullptr;
}

void GroupListBox::SetItemToolTip(long id, const wxString& toolTip)
{
    if (const auto item = data->FindItem(id).item)
        item->toolTip = toolTip;
}

void GroupListBox::SetGroupPaddings(int left, int top, int right, int bottom, int gap)
{
    // Header heights are worked out on each use, so a new layout is enough and no row has to be
    // measured again.
    data->groupLeftPadding = left;
    data->groupTopPadding = top;
    data->groupRightPadding = right;
    data->groupBottomPadding = bottom;
    data->groupGap = gap;
    InvalidateLayout();
}

// The order is top, bottom, left, right, unlike that of the paddings. Borders add nothing to the
// header's height.
void GroupListBox::SetGroupBorderWidth(int top, int bottom, int left, int right)
{
    data->groupTopBorder = top;
    data->groupBottomBorder = bottom;
    data->groupLeftBorder = left;
    data->groupRightBorder = right;
}

void GroupListBox::SetGroupBitmaps(const wxBitmap& expanded, const wxBitmap& collapsed)
{
    data->expandedImage = expanded;
    data->collapsedImage = collapsed;
    InvalidateLayout();
}

void GroupListBox::SetGroupFonts(const wxFont& text, const wxFont& count)
{
    data->groupTextFont = text;
    data->groupCountFont = count;
    InvalidateLayout();
}

// Colours do not enter the heights, so the layout stands; the same holds for the other colour
// setters.
void GroupListBox::SetGroupColors(const wxColour& text, const wxColour& count)
{
    data->groupTextColour = text;
    data->groupCountColour = count;
}

void GroupListBox::SetGroupHilightedColor(const wxColour& colour)
{
    data->groupHilightedColour = colour;
}

void GroupListBox::SetGroupNormalColor(const wxColour& colour)
{
    data->groupNormalColour = colour;
}

void GroupListBox::SetGroupBorderColor(const wxColour& colour)
{
    data->groupBorderColour = colour;
}

void GroupListBox::SetGroupSelectedColor(const wxColour& colour)
{
    data->groupSelectedColour = colour;
}

void GroupListBox::ShowCount(bool show)
{
    // The count is the last part of a header, so switching it moves nothing else.
    data->showCount = show;
}

// Here gap separates the state picture from the text, and lineGap the first line from the second.
void GroupListBox::SetItemPaddings(int left, int top, int right, int bottom, int gap, int lineGap)
{
    data->itemLeftPadding = left;
    data->itemTopPadding = top;
    data->itemRightPadding = right;
    data->itemBottomPadding = bottom;
    data->itemGap = gap;
    data->itemLineGap = lineGap;
    AllRowsLookChanged();
}

void GroupListBox::SetItemMargin(int left, int top, int right, int bottom)
{
    data->itemLeftMargin = left;
    data->itemTopMargin = top;
    data->itemRightMargin = right;
    data->itemBottomMargin = bottom;
    AllRowsLookChanged();
}

void GroupListBox::SetItemStateBitmap(int state, const wxBitmap& bitmap)
{
    // One picture serves all rows in that state, and a taller one makes each of them higher.
    data->stateImages[state] = bitmap;
    AllRowsLookChanged();
}

void GroupListBox::SetItemFonts(const wxFont& text, const wxFont& second)
{
    data->itemTextFont = text;
    data->itemSecondFont = second;
    AllRowsLookChanged();
}

void GroupListBox::SetItemColors(const wxColour& text, const wxColour& second)
{
    data->itemTextColour = text;
    data->itemSecondColour = second;
}

void GroupListBox::SetItemHilightedColor(const wxColour& colour)
{
    data->itemHilightedColour = colour;
}

void GroupListBox::SetItemSelectedColor(const wxColour& colour)
{
    data->itemSelectedColour = colour;
}

void GroupListBox::SetItemNormalColor(const wxColour& colour)
{
    data->itemNormalColour = colour;
}

void GroupListBox::SetItemBorderColor(const wxColour& colour)
{
    data->itemBorderColour = colour;
}

void GroupListBox::SetSortFunction(Comparator comparator)
{
    data->comparator = std::move(comparator);
    // An empty function switches the sorting off, but the timer runs on while a partition function
    // is set.
    StartOrStopTimer();
}

void GroupListBox::SetPartitionFunction(Predicate predicate)
{
    data->predicate = std::move(predicate);
    StartOrStopTimer();
}

void GroupListBox::StartOrStopTimer()
{
    // One timer serves both functions; starting it while it runs begins a new period.
    if (data->comparator || data->predicate)
        timer.Start(SortPeriodMs, wxTIMER_CONTINUOUS);
    else
        timer.Stop();
}

void GroupListBox::OnTimer(wxTimerEvent&)
{
    SortAndPartition();
}

void GroupListBox::SortAndPartition()
{
    data->SortAndPartition();
    // The order of rows does not enter the total height, so a repaint is enough.
    Refresh();
}

wxString GroupListBox::ShownDescription(const GroupListItem& item) const
{
    if (!item.descriptionIsTime)
        return item.description;
    // Worked out against today's date whenever the row is painted, so the shown text can change
    // without the row being touched.
    return ListRowText::ShortTime(item.description, today());
}

wxString GroupListBox::ShownTextDesc(long id) const
{
    const auto item = data->FindItem(id).item;
    return item ? ShownDescription(*item) : wxString();
}

wxString GroupListBox::GroupCountText(const wxString& name) const
{
    const auto group = data->FindGroup(name);
    return group ? HeaderCountText(*group) : wxString();
}

wxString GroupListBox::HeaderCountText(const GroupListGroup& group)
{
    // With a partitionCount of 2 and 5 rows this gives 2/5.
    return wxString::Format("%d/%zu", group.partitionCount, group.items.size());
}

GroupListBoxData::Located GroupListBox::HitTest(const wxPoint& point) const
{
    for (const auto& group : data->groups)
    {
        // A null item marks a hit on the header; a result without a group means that nothing was
        // hit.
        if (group->rect.Contains(point))
            return {group, nullptr};
        // Rows of a collapsed group may still hold rectangles from an earlier paint, so they must
        // not be tested.
        if (!group->expanded)
            continue;
        for (const auto& item : group->items)
            if (item->rect.Contains(point))
                return {group, item};
    }
    return {};
}

// Needs a hit with a group. A header event carries the group's name; a row event adds the row's id
// and, if asked for, the group's client data.
void GroupListBox::SendEvent(wxEventType type, const GroupListBoxData::Located& hit, bool withGroupData)
{
    if (!hit.item)
    {
        GroupListBoxEvent event(GetId(), type, this, hit.group->name);
        HandleWindowEvent(event);
        return;
    }
    GroupListBoxEvent event(GetId(), type, this, hit.group->name, hit.item->GetId(),
                            withGroupData ? hit.group->GetData() : nullptr);
    HandleWindowEvent(event);
}

void GroupListBox::DoMouseLeftDown(wxMouseEvent& event)
{
    const auto hit = HitTest(event.GetPosition());
    if (!hit.group)
        return;
    if (hit.item)
    {
        // A click on the row already selected changes nothing here, but its event is still sent
        // below.
        if (hit.item != data->selectedItem)
        {
            if (data->selectedItem)
            {
                // The old and the new row are refreshed one by one, which spares repainting the
                // whole list.
                data->selectedItem->selected = false;
                RefreshRect(data->selectedItem->rect);
            }
            data->selectedItem = hit.item;
            hit.item->selected = true;
            RefreshRect(hit.item->rect);
        }
    }
    else
    {
        hit.group->expanded = !hit.group->expanded;
        // Rows have just been shown or hidden, so the total height is brought up to date before
        // the repaint.
        CalculateTotalHeight();
        // An empty group has no rows to show or hide, so its header alone is repainted.
        if (hit.group->items.empty())
            RefreshRect(hit.group->rect);
        else
            Refresh();
    }
    // Sent last, so that a handler finds the new selection or expansion in place.
    SendEvent(GROUP_LIST_BOX_ITEM_CLICK, hit, false);
}

void GroupListBox::DoMouseLeftDClick(wxMouseEvent& event)
{
    const auto hit = HitTest(event.GetPosition());
    if (hit.group)
        SendEvent(GROUP_LIST_BOX_ITEM_DCLICK, hit, false);
}

// Of the mouse events, this one alone passes the group's client data, and just for a row.
void GroupListBox::DoMouseRightUp(wxMouseEvent& event)
{
    const auto hit = HitTest(event.GetPosition());
    if (hit.group)
        SendEvent(GROUP_LIST_BOX_ITEM_RIGHT_UP, hit, true);
}

// Releases both kinds of hover, so that marking a new row or header leaves at most one of them
// marked.
void GroupListBox::ReleaseHover()
{
    if (data->hoveredItem)
    {
        // The flag and the refresh go through the pointer, so they come before the reset.
        data->hoveredItem->hovered = false;
        RefreshRect(data->hoveredItem->rect);
        data->hoveredItem.reset();
    }
    if (data->hoveredGroup)
    {
        data->hoveredGroup->hovered = false;
        RefreshRect(data->hoveredGroup->rect);
        data->hoveredGroup.reset();
    }
}

void GroupListBox::DoMouseMotion(wxMouseEvent& event)
{
    const auto hit = HitTest(event.GetPosition());
    if (!hit.group)
    {
        SetToolTip(wxString());
        return;
    }
    if (hit.item)
    {
        // Movement within the hovered row needs neither a repaint nor a new tooltip.
        if (hit.item == data->hoveredItem)
            return;
        ReleaseHover();
        data->hoveredItem = hit.item;
        hit.item->hovered = true;
        // An item without a tooltip leaves the last one on the window.
        if (!hit.item->toolTip.empty())
            SetToolTip(hit.item->toolTip);
        RefreshRect(hit.item->rect);
        return;
    }
    // Headers have no tooltip, so one left by a row is cleared.
    SetToolTip(wxString());
    if (hit.group == data->hoveredGroup)
        return;
    ReleaseHover();
    data->hoveredGroup = hit.group;
    hit.group->hovered = true;
    RefreshRect(hit.group->rect);
}

// Worked out on each call and not stored, so it follows changes of font, picture and text. With
// paddings of 4 above and below and a tallest part of 16, a header is 24 high.
int GroupListBox::HeaderHeight(wxDC& dc, const GroupListGroup& group) const
{
    int tallest = GroupImageHeight(group.expanded ? data->expandedImage : data->collapsedImage);
    tallest = std::max(tallest, GroupTextHeight(dc, data->groupTextFont, group.text));
    tallest = std::max(tallest, GroupTextHeight(dc, data->groupCountFont, group.text));
    return data->groupTopPadding + data->groupBottomPadding + tallest;
}

// Picture and first line stand side by side and take the height of the taller one; the second line
// goes below. A picture of 16, a text of 14, a line gap of 2 and a second line of 12 make 16 + 2 +
// 12 = 30, plus the top margin and both paddings.
int GroupListBox::ItemHeight(wxDC& dc, const GroupListItem& item) const
{
    const wxBitmap state = GroupListBoxData::ImageOf(data->stateImages, item.state);
    int content = std::max(GroupImageHeight(state), GroupTextHeight(dc, data->itemTextFont, item.text));
    if (!item.subText.empty())
    {
        const int second = GroupTextHeight(dc, data->itemSecondFont, item.subText);
        if (second != 0)
            content += data->itemLineGap + second;
    }
    return data->itemTopMargin + data->itemTopPadding + data->itemBottomPadding + content;
}

void GroupListBox::MeasureWaitingRows(wxDC& dc, GroupListGroup& group)
{
    // Rows not in this list keep their stored height, so a layout costs text measuring just for
    // new or changed rows.
    for (const auto& item : group.unmeasured)
    {
        item->height = ItemHeight(dc, *item);
        // Added to a sum the group keeps between passes, so the list must be cleared afterwards or
        // these rows would count twice.
        group.measuredHeight += item->height;
        ++rowsMeasured;
    }
    group.unmeasured.clear();
}

// Row heights do not depend on the width: a second pass for a narrower content only adds up.
int GroupListBox::DoCalculateTotalHeight(wxDC& dc, int)
{
    int total = 0;
    for (const auto& group : data->groups)
    {
        // The header counts even when the group is collapsed; its rows do not.
        total += HeaderHeight(dc, *group);
        if (!group->expanded)
            continue;
        MeasureWaitingRows(dc, *group);
        total += group->measuredHeight;
    }
    return total;
}

void GroupListBox::DoPaint(wxDC& dc)
{
    // Has to come before scrollY and contentWidth are used for placing anything.
    EnsureLayout();
    const int bottom = GetClientSize().GetHeight();
    // Positions are in window coordinates: with the list scrolled down by 100, the first header
    // starts at -100.
    int y = -scrollY;
    for (const auto& group : data->groups)
    {
        y += PaintHeader(dc, *group, y);
        if (!group->expanded)
            continue;
        // Rows below the window are visited as well, since their old rectangles have to be
        // cleared.
        for (const auto& item : group->items)
            y += y < bottom ? PaintOrSkipItem(dc, *item, y) : SkipItem(dc, *item);
    }
    // Drawn last, so that the bars lie over headers and rows.
    DrawScrollbars(dc);
}

int GroupListBox::RowHeight(wxDC& dc, const GroupListItem& item) const
{
    // A negative height stands for a row not measured yet; it is measured for this use and the
    // result is not stored.
    return item.height >= 0 ? item.height : ItemHeight(dc, item);
}

int GroupListBox::PaintOrSkipItem(wxDC& dc, GroupListItem& item, int y)
{
    const int height = RowHeight(dc, item);
    // A row at -10 with a height of 24 still shows 14 pixels and is painted; one that ends at 0 or
    // above is skipped.
    return y + height > 0 ? PaintItem(dc, item, y) : SkipItem(dc, item);
}

// A row out of sight is not drawn and cannot be hit.
int GroupListBox::SkipItem(wxDC& dc, GroupListItem& item)
{
    item.rect = wxRect();
    // The height is returned all the same, because the rows that follow are placed by it.
    return RowHeight(dc, item);
}

int GroupListBox::PaintHeader(wxDC& dc, GroupListGroup& group, int y)
{
    const int height = HeaderHeight(dc, group);
    const wxColour background = group.hovered ? data->groupHilightedColour : data->groupNormalColour;
    if (background.IsOk())
        GroupFill(dc, wxRect(0, y, contentWidth, height), background, wxColour());
    PaintHeaderBorders(dc, y, height);

    int x = data->groupLeftPadding;
    const wxBitmap& image = group.expanded ? data->expandedImage : data->collapsedImage;
    if (group.showImage && image.IsOk())
    {
        ScaledBitmap::Draw(dc, image, x, y + (height - image.GetHeight()) / 2, false);
        // Each part drawn moves x along, so without a picture the text starts at the left padding.
        x += image.GetWidth() + data->groupGap;
    }
    if (!group.text.empty())
    {
        const DcTextStyleScope scope(dc, data->groupTextFont, data->groupTextColour);
        dc.DrawLabel(group.text, wxRect(x, y, contentWidth - data->groupRightPadding - x, height),
                     wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        // Measured inside the scope, while the text font is still set; otherwise the count would
        // be placed by the wrong width.
        x += data->groupGap + DcTextMeasurer(dc).GetTextExtent(group.text).GetWidth();
    }
    if (data->showCount)
    {
        const DcTextStyleScope scope(dc, data->groupCountFont, data->groupCountColour);
        dc.DrawLabel(HeaderCountText(group), wxRect(x, y, contentWidth - data->groupRightPadding - x, height),
                     wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    // Recorded for HitTest and for later refreshes. Headers get a rectangle even when they are
    // scrolled out of view.
    group.rect = wxRect(0, y, contentWidth, height);
    return height;
}

void GroupListBox::PaintHeaderBorders(wxDC& dc, int y, int height)
{
    if (!data->groupBorderColour.IsOk())
        return;
    // A width of 0 or less must return early, because a pen of width 0 could still leave a thin
    // line.
    const auto line = [&dc, this](int width, wxPoint from, wxPoint to) {
        if (width <= 0)
            return;
        dc.SetPen(wxPen(data->groupBorderColour, width));
        dc.DrawLine(from, to);
    };
    const int top = data->groupTopBorder;
    const int bottom = data->groupBottomBorder;
    const int left = data->groupLeftBorder;
    const int right = data->groupRightBorder;
    // A pen is centred on its line, so half the width is added: a top border 3 wide runs at y + 1
    // and covers y to y + 2.
    line(top, wxPoint(0, y + top / 2), wxPoint(contentWidth, y + top / 2));
    line(bottom, wxPoint(0, y + height + bottom / 2), wxPoint(contentWidth, y + height + bottom / 2));
    line(left, wxPoint(left / 2, y), wxPoint(left / 2, y + height));
    // The mirror of the left border, inside the header's right edge.
    line(right, wxPoint(contentWidth - 1 - right / 2, y), wxPoint(contentWidth - 1 - right / 2, y + height));
}

int GroupListBox::PaintItem(wxDC& dc, GroupListItem& item, int y)
{
    const int height = RowHeight(dc, item);
    // The top margin stays outside the rectangle, so the space above a row is neither filled nor
    // clickable.
    const wxRect rect(0, y + data->itemTopMargin, contentWidth, height - data->itemTopMargin);
    // Selected wins over hovered, so the selected row does not change colour under the mouse.
    const wxColour background = item.selected ? data->itemSelectedColour
                                : item.hovered ? data->itemHilightedColour
                                               : data->itemNormalColour;
    if (background.IsOk())
        GroupFill(dc, rect, background, data->itemBorderColour);

    const int right = contentWidth - data->itemRightPadding;
    const int top = rect.y + data->itemTopPadding;
    int x = data->itemLeftPadding;
    const wxBitmap state = GroupListBoxData::ImageOf(data->stateImages, item.state);
    if (state.IsOk())
    {
        ScaledBitmap::Draw(dc, state, x, top, false);
        x += state.GetWidth() + data->itemGap;
    }
    // Drawn before the text, because its width decides how far the text may run.
    const int descriptionWidth = PaintDescription(dc, item, top, right);
    int textHeight = 0;
    if (!item.text.empty())
    {
        const DcTextStyleScope scope(dc, data->itemTextFont, data->itemTextColour);
        const DcTextMeasurer measurer(dc);
        // With right at 290, a description 40 wide and a right padding of 10, the text has to end
        // at 240; without a description it may run to 290.
        const int limit = descriptionWidth > 0 ? right - (descriptionWidth + data->itemRightPadding) : right;
        dc.DrawText(ListRowText::MiddleCut(measurer, item.text, limit - x, WidgetryTexts::CutMark), x, top);
        // The whole text is measured, as in ItemHeight, and not the cut one.
        textHeight = measurer.GetTextExtent(item.text).GetHeight();
    }
    if (!item.subText.empty())
    {
        const DcTextStyleScope scope(dc, data->itemSecondFont, data->itemSecondColour);
        const int start = x - GroupSecondLineInset;
        // The second line may pass below the description, so it is limited by the right edge
        // alone.
        const size_t kept = ListRowText::LengthBelow(DcTextMeasurer(dc), item.subText, start,
                                                     right - GroupSecondLineInset);
        GroupDrawCutText(dc, item.subText, start, top + data->itemLineGap + textHeight, kept);
    }
    // Lets HitTest find the row, and tells later refreshes which part of the window to repaint.
    item.rect = rect;
    return height;
}

int GroupListBox::PaintDescription(wxDC& dc, const GroupListItem& item, int top, int right)
{
    const wxString shown = ShownDescription(item);
    // A width of 0 tells PaintItem that the text may use the full room.
    if (item.description.empty() || shown.empty())
        return 0;
    const DcTextStyleScope scope(dc, data->itemSecondFont, data->itemSecondColour);
    const int width = DcTextMeasurer(dc).GetTextExtent(shown).GetWidth();
    // Aligned to the right: with right at 290 and a width of 40, it starts at 250.
    dc.DrawText(shown, right - width, top);
    return width;
}
