#pragma once

#include "OwnerDrawScrolledWindow.h"
#include "VHeightListBoxData.h"
#include "VHeightListBoxEvent.h"

#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

class TextMeasurer;

// The list whose rows may differ in height: recent contacts, search results, phrases, tips. A
// row shows a star, a state image, a title with a right-aligned subtitle (optionally a time
// stamp in short form), a second line, an unread marker with its count and a tooltip. Besides
// the mouse it answers Up, Down and Enter forwarded by the host (ProcessKeyDown), moving a
// keyboard highlight through the rows. Hit tests use the rows' places at the last paint.
// Row heights are kept from the last layout and re-measured only for rows that changed; a
// paint lays out only the rows it shows, found by halving the rows' running top offsets.
class VHeightListBox : public OwnerDrawScrolledWindow
{
public:
    using Comparator = VHeightListBoxData::Comparator;
    static constexpr int SortPeriodMs = 1000;

    VHeightListBox();
    VHeightListBox(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxString& name = "VHeightListBox");
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "VHeightListBox");
    ~VHeightListBox() override;

    unsigned int AddItem(const wxString& title, int state, wxClientData* data);
    unsigned int AddItemData(const wxString& title, int state, wxClientData* data, const wxString& toolTip);
    // Both answer -1 for n above the count; the caller then keeps the client data.
    unsigned int InsertItem(unsigned int n, const wxString& title, int state, wxClientData* data);
    unsigned int InsertItemData(unsigned int n, const wxString& title, int state, wxClientData* data);
    // Inserts the row where the sort comparator places it, after the rows that compare equal,
    // found by halving (the rows are kept in that order) and measured with the next paint, so
    // that a row added to thousands costs neither a walk nor a measure of every row. Without a
    // comparator the row goes last.
    unsigned int InsertSortedItem(const wxString& title, int state, wxClientData* data);
    void UpdateItems();
    void DeleteItem(unsigned int n);
    void DeleteAllItems();
    void MoveItem(unsigned int from, unsigned int to);
    unsigned int GetCount() const;

    unsigned int GetSelection() const;
    unsigned int SetSelection(unsigned int n);

    void SetItemState(unsigned int n, int state);
    int GetItemState(unsigned int n) const;
    void SetItemStarState(unsigned int n, int starState);
    int GetItemStarState(unsigned int n) const;
    void SetItemText(unsigned int n, const wxString& title);
    wxString GetItemText(unsigned int n);
    void SetItemSubTitleText(unsigned int n, const wxString& subTitle);
    wxString GetItemSubTitleText(unsigned int n);
    void SetSubTtitleUseTimeShow(unsigned int n, bool asTime);
    void SetItemSubText(unsigned int n, const wxString& text);
    wxString GetItemSubText(unsigned int n);
    void SetItemBadge(unsigned int n, int badge);
    int GetItemBadge(unsigned int n) const;
    void SetHasUnReadMsg(unsigned int n, bool unread);
    void SetItemData(unsigned int n, wxClientData* data);
    wxClientData* GetItemData(unsigned int n) const;
    void SetDefaultSize(unsigned int n, int stateImageOffset);

    void SetItemPaddings(int left, int top, int right, int bottom, int gap, int lineGap);
    void SetItemStateBitmap(int state, const wxBitmap& bitmap);
    void SetItemStateStarBitmap(int starState, const wxBitmap& bitmap);
    void SetItemFonts(const wxFont& title, const wxFont& second, const wxFont& third);
    void SetItemColors(const wxColour& first, const wxColour& second, const wxColour& third);
    void SetItemHilightedColor(const wxColour& colour);
    void SetItemSelectedColor(const wxColour& colour);
    void SetItemBorderColor(const wxColour& colour);
    void SetBadgeTextFont(const wxFont& font);
    void SetBadgeTextColor(const wxColour& colour);
    void SetEmptyText(const wxString& text);
    void SetItemTextColor(wxColour colour);
    void SetItemHilitedSelect(bool follow);
    void EnableWrap(bool title, bool second);

    // An empty comparator stops the re-sorting.
    void SetSortTimeFunction(Comparator comparator);

    int ProcessKeyDown(wxKeyEvent& event) override;
    void SetHighlightItem(unsigned int n);
    void clearHighlighted();
    bool IsVisibleInScreen(unsigned int n);
    void ScrollToUpSelection(int n);
    void ScrollToDownSelection(int down);
    void PostScrollToUpSelection(unsigned int n);
    void PostScrollToDownSelection(unsigned int n);

protected:
    bool IsSortTimerRunning() const { return sortTimer.IsRunning(); }
    unsigned int HighlightIndex() const { return highlight; }
    int ScrollOffset() const { return scrollY; }
    // Where row n was drawn by the last paint, in client coordinates.
    wxRect RowRect(unsigned int n) const;
    // How many rows were laid out for a measure or a paint: tests bound what a paint costs.
    size_t RowLayoutCount() const { return rowLayouts; }
    // Today's date as "YYYY-MM-DD", against which time subtitles are shortened.
    std::function<wxString()> today;

    int DoCalculateTotalHeight(wxDC& dc, int width) override;
    void DoMouseLeftDown(wxMouseEvent& event) override;
    void DoMouseLeftDClick(wxMouseEvent& event) override;
    void DoMouseRightUp(wxMouseEvent& event) override;
    void DoMouseMotion(wxMouseEvent& event) override;
    void DoPaint(wxDC& dc) override;

private:
    void Init();
    void OnTimer(wxTimerEvent& event);
    void DrawEmptyText(wxDC& dc);
    void SetMoveItemTextColor(int row);
    void SetMoveItemStateBitmap(int row);
    unsigned int InsertRow(unsigned int n, const wxString& title, int state, wxClientData* clientData);
    void SendEvent(wxEventType type, unsigned int row);
    unsigned int RowAt(const wxPoint& point) const;
    // Sets a field that shapes row n, which is then measured again with the next layout.
    template <class Field, class Value>
    void SetShapingField(unsigned int n, Field VHeightListBoxItem::*field, Value&& value);
    // The list's look changed: every row is measured again with the next layout.
    void ForgetRowHeights();
    void EnsureRowTops();
    // Whether row n exists and the rows' offsets are laid out (a list without width has none).
    bool IsLaidOut(unsigned int n);
    unsigned int FirstRowReaching(int y) const;

    struct RowLayout;
    RowLayout LayOut(wxDC& dc, VHeightListBoxItem& item, int width);
    int RowHeight(wxDC& dc, VHeightListBoxItem& item, int width);
    void PaintRow(wxDC& dc, VHeightListBoxItem& item, int y);
    void PaintTitle(wxDC& dc, const VHeightListBoxItem& item, const RowLayout& layout, int lineTop);
    void PaintSecondLine(wxDC& dc, const VHeightListBoxItem& item, const RowLayout& layout, int top);
    void PaintBadge(wxDC& dc, const VHeightListBoxItem& item, const RowLayout& layout, int top);
    int BadgeWidth(wxDC& dc, const wxString& badge) const;
    wxString ShownSubTitle(const VHeightListBoxItem& item) const;

    std::unique_ptr<VHeightListBoxData> data;
    wxString emptyText;
    wxTimer sortTimer;
    wxColour followColour;
    int bottomAllowance = 4;
    unsigned int highlight = 0;
    bool followMode = false;
    // rowTops[n] is where row n starts in the content, rowTops[count] the total height, as the
    // last layout found them.
    std::vector<int> rowTops;
    wxString measuredDay;
    int paintedScrollY = 0;
    size_t rowLayouts = 0;

    wxDECLARE_DYNAMIC_CLASS(VHeightListBox);
    wxDECLARE_EVENT_TABLE();
};
