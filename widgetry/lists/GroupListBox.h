#pragma once

#include "GroupListBoxData.h"
#include "GroupListBoxEvent.h"
#include "OwnerDrawScrolledWindow.h"

#include <wx/timer.h>

#include <functional>
#include <memory>

// The list of named, collapsible groups used for contacts, teams and phrase groups. Groups
// are found by name, items by process-wide ids. A header shows the group text and, on demand,
// how many of its items the caller's predicate accepts out of all; an item shows a state
// image, a text, a right-aligned description (optionally a time stamp in short form), a second
// line and a tooltip. Clicks are reported synchronously through the list's own events.
class GroupListBox : public OwnerDrawScrolledWindow
{
public:
    using Comparator = GroupListBoxData::Comparator;
    using Predicate = GroupListBoxData::Predicate;
    using DataEqual = std::function<bool(const wxClientData*, const wxClientData*)>;
    static const long InvalidId;
    static constexpr int SortPeriodMs = 1000;

    GroupListBox();
    GroupListBox(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0,
                 const wxString& name = "GroupListBox");
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "GroupListBox");
    ~GroupListBox() override;

    // Groups start collapsed; `showImage` decides whether the header draws its expand image.
    void AddGroup(const wxString& name, const wxString& text, wxClientData* data, bool showImage);
    void InsertGroup(const wxString& before, const wxString& name, const wxString& text, wxClientData* data);
    void DeleteGroup(const wxString& name);
    void DeleteAllGroups();
    void SetGroupName(const wxString& name, const wxString& newName);
    void SetGroupText(const wxString& name, const wxString& text);
    wxString GetGroupText(const wxString& name);
    void SetGroupData(const wxString& name, wxClientData* data);
    wxClientData* GetGroupData(const wxString& name) const;
    void ExpandGroup(const wxString& name);
    void CollapseGroup(const wxString& name);
    bool IsExpanded(wxString& name);
    wxString GetGroupName(unsigned int index);
    wxString GetGroupName(const wxClientData* data, DataEqual equal);
    unsigned int GetGroupCount() const;
    bool ContainsGroup(const wxString& name) const;

    // InvalidId when the group is missing: nothing is created and the caller keeps the data.
    long AddItem(const wxString& group, const wxString& text, int state, wxClientData* data,
                 const wxString& toolTip);
    void DeleteItem(long id);
    void MoveItem(long id, const wxString& toGroup, const wxString& fromGroup);
    long GetFirstItem(const wxString& group);
    long GetNextItem(const wxString& group, long id);
    long FindItem(const wxString& group, const wxClientData* data, DataEqual equal);
    // The name of the item's group; empty for no such item.
    wxString GetItemGroup(long id) const;

    void SetItemState(long id, int state);
    int GetItemState(long id) const;
    void SetItemText(long id, const wxString& text);
    wxString GetItemText(long id) const;
    void SetItemTextDesc(long id, const wxString& text);
    wxString GetItemTextDesc(long id);
    void SetItemTextDescTimeShow(long id, bool asTime);
    void SetItemSubText(long id, const wxString& text);
    wxString GetItemSubText(long id) const;
    void SetItemData(long id, wxClientData* data);
    wxClientData* GetItemData(long id) const;
    void SetItemToolTip(long id, const wxString& toolTip);

    void SetGroupPaddings(int left, int top, int right, int bottom, int gap);
    void SetGroupBorderWidth(int top, int bottom, int left, int right);
    void SetGroupBitmaps(const wxBitmap& expanded, const wxBitmap& collapsed);
    void SetGroupFonts(const wxFont& text, const wxFont& count);
    void SetGroupColors(const wxColour& text, const wxColour& count);
    void SetGroupHilightedColor(const wxColour& colour);
    void SetGroupNormalColor(const wxColour& colour);
    void SetGroupBorderColor(const wxColour& colour);
    void SetGroupSelectedColor(const wxColour& colour);
    void ShowCount(bool show);
    void SetItemPaddings(int left, int top, int right, int bottom, int gap, int lineGap);
    void SetItemMargin(int left, int top, int right, int bottom);
    void SetItemStateBitmap(int state, const wxBitmap& bitmap);
    void SetItemFonts(const wxFont& text, const wxFont& second);
    void SetItemColors(const wxColour& text, const wxColour& second);
    void SetItemHilightedColor(const wxColour& colour);
    void SetItemSelectedColor(const wxColour& colour);
    void SetItemNormalColor(const wxColour& colour);
    void SetItemBorderColor(const wxColour& colour);

    void SetSortFunction(Comparator comparator);
    void SetPartitionFunction(Predicate predicate);

protected:
    bool IsSortTimerRunning() const { return timer.IsRunning(); }
    // Today's date as "YYYY-MM-DD", against which time descriptions are shortened.
    std::function<wxString()> today;
    // The description of an item as its row shows it.
    wxString ShownTextDesc(long id) const;
    // The count a header shows: accepted items, "/", all items.
    wxString GroupCountText(const wxString& name) const;

    int DoCalculateTotalHeight(wxDC& dc, int width) override;
    // How many rows were measured so far: a batch of changes measures each changed row once.
    long rowsMeasured = 0;
    void DoMouseLeftDown(wxMouseEvent& event) override;
    void DoMouseLeftDClick(wxMouseEvent& event) override;
    void DoMouseRightUp(wxMouseEvent& event) override;
    void DoMouseMotion(wxMouseEvent& event) override;
    void DoPaint(wxDC& dc) override;

private:
    void Init();
    void ExpandGroup(const wxString& name, bool expand);
    void OnTimer(wxTimerEvent& event);
    void StartOrStopTimer();
    void SortAndPartition();

    wxString ShownDescription(const GroupListItem& item) const;
    static wxString HeaderCountText(const GroupListGroup& group);
    GroupListBoxData::Located HitTest(const wxPoint& point) const;
    void SendEvent(wxEventType type, const GroupListBoxData::Located& hit, bool withGroupData);
    void ReleaseHover();
    int HeaderHeight(wxDC& dc, const GroupListGroup& group) const;
    int ItemHeight(wxDC& dc, const GroupListItem& item) const;
    int RowHeight(wxDC& dc, const GroupListItem& item) const;
    void MeasureWaitingRows(wxDC& dc, GroupListGroup& group);
    void RowLooksChanged(const GroupListBoxData::Located& found);
    void AllRowsLookChanged();
    int PaintOrSkipItem(wxDC& dc, GroupListItem& item, int y);
    int SkipItem(wxDC& dc, GroupListItem& item);
    int PaintHeader(wxDC& dc, GroupListGroup& group, int y);
    void PaintHeaderBorders(wxDC& dc, int y, int height);
    int PaintItem(wxDC& dc, GroupListItem& item, int y);
    int PaintDescription(wxDC& dc, const GroupListItem& item, int top, int right);

    std::unique_ptr<GroupListBoxData> data;
    wxTimer timer;

    wxDECLARE_DYNAMIC_CLASS(GroupListBox);
    wxDECLARE_EVENT_TABLE();
};
