#pragma once

#include "CloseListBoxData.h"
#include "CloseListBoxEvent.h"
#include "OwnerDrawScrolledWindow.h"

#include <wx/timer.h>

#include <memory>

// The list of served conversations: rows of one height with a star, a state image or an
// animation, a text with an optional second line, an unread badge and, on the hovered row, a
// close button. A click selects a row, closes it or asks the caller to toggle its star, each
// reported synchronously through the list's own events. While a comparator is set the rows
// are re-sorted once a second.
class CloseListBox : public OwnerDrawScrolledWindow
{
public:
    using Comparator = CloseListBoxData::Comparator;
    static const wxString DefaultMore;
    static constexpr int SortPeriodMs = 1000;

    CloseListBox();
    CloseListBox(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0,
                 const wxString& name = "CloseListBox");
    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "CloseListBox");
    ~CloseListBox() override;

    unsigned int GetCount() const;
    unsigned int AddItem(const wxString& text, int state, wxClientData* data);
    // Answers -1 for n above the count; the caller then keeps the client data.
    unsigned int InsertItem(unsigned int n, const wxString& text, int state, wxClientData* data);
    void DeleteItem(unsigned int n);
    void DeleteAll();
    void MoveItem(unsigned int from, unsigned int to);

    unsigned int GetSelection() const;
    unsigned int SetSelection(unsigned int n);
    void ClearSelection();
    void ScrollToSelection();
    // Where the row stands in the client area as it scrolls now; empty before the first layout
    // and for a row past the count.
    wxRect RowArea(unsigned int row) const;

    void SetItemState(unsigned int n, int state);
    int GetItemState(unsigned int n) const;
    void SetItemStarState(unsigned int n, int starState);
    int GetItemStarState(unsigned int n) const;
    void SetItemText(unsigned int n, const wxString& text);
    wxString GetItemText(unsigned int n) const;
    void SetItemSubText(unsigned int n, const wxString& text);
    wxString GetItemSubText(unsigned int n) const;
    void SetItemData(unsigned int n, wxClientData* data);
    wxClientData* GetItemData(unsigned int n) const;
    void SetItemBadge(unsigned int n, int badge);
    int GetItemBadge(unsigned int n) const;
    void AnimateItem(unsigned int n, bool animate);

    void SetItemPaddings(int left, int top, int right, int bottom, int gap, int sixth);
    void SetItemStateBitmap(int state, const wxBitmap& bitmap);
    void SetItemStarBitmap(int starState, const wxBitmap& bitmap);
    void SetItemFonts(const wxFont& text, const wxFont& subText);
    void SetItemColors(const wxColour& text, const wxColour& subText);
    void SetItemHilightedColor(const wxColour& colour);
    void SetItemSelectedColor(const wxColour& colour);
    void SetItemBadgeFont(const wxFont& font);
    void SetItemBadgeColor(const wxColour& colour);
    void SetCloseBitmaps(const wxBitmap& normal, const wxBitmap& hover, const wxBitmap& pressed);
    void SetNormalAnimation(const wxAnimation& animation, const std::vector<int>& delays);
    void SetHighlightAnimation(const wxAnimation& animation, const std::vector<int>& delays);
    void SetSelectedAnimation(const wxAnimation& animation, const std::vector<int>& delays);
    void SetAnimation(const wxAnimation& animation, const std::vector<int>& delays, bool selected);

    void SetSortFunction(Comparator comparator);

protected:
    void AdvanceMotion() override;
    bool ShowsMotion() const override;
    bool IsSortTimerRunning() const { return sortTimer.IsRunning(); }
    // The row under a point of the client area, -1 for none.
    unsigned int RowAt(const wxPoint& point) const;
    // Empty when the row has no such area.
    wxRect CloseArea(unsigned int row) const;
    wxRect StarArea(unsigned int row) const;

    int DoCalculateTotalHeight(wxDC& dc, int width) override;
    void DoMouseLeftDown(wxMouseEvent& event) override;
    void DoMouseLeftUp(wxMouseEvent& event) override;
    void DoMouseLeftDClick(wxMouseEvent& event) override;
    void DoMouseMotion(wxMouseEvent& event) override;
    void DoPaint(wxDC& dc) override;

private:
    void Init();
    void CalculateItemHeight(wxDC& dc, int width);
    bool IsClosable() const;
    void OnTimer(wxTimerEvent& event);
    void StartOrStopSortTimer();
    void Sort();
    void SendEvent(wxEventType type, unsigned int row);
    void CloseRow(unsigned int row);
    void SelectRowByClick(unsigned int row);
    void SetCloseHover(bool hover, unsigned int row);

    void PaintRow(wxDC& dc, const CloseListBoxItem& item, int y);
    int PaintLeadingImage(wxDC& dc, const CloseListBoxItem& item, int x, int y);
    int PaintCloseButton(wxDC& dc, const CloseListBoxItem& item, int right, int y);
    int PaintBadge(wxDC& dc, const CloseListBoxItem& item, int right, int y);
    void PaintTexts(wxDC& dc, const CloseListBoxItem& item, int x, int y, int room);
    AnimationPlayer& PlayerFor(const CloseListBoxItem& item);
    const wxBitmap& ShownCloseImage() const;

    std::unique_ptr<CloseListBoxData> data;
    int rowHeight = 0;
    wxBitmap closeNormal;
    wxBitmap closeHover;
    wxBitmap closePressed;
    bool closeHovered = false;
    unsigned int pressedRow = static_cast<unsigned int>(-1);
    wxTimer sortTimer;
    bool leftDown = false;

    wxDECLARE_DYNAMIC_CLASS(CloseListBox);
    wxDECLARE_EVENT_TABLE();
};
