#pragma once

#include <wx/popupwin.h>
#include <wx/timer.h>

#include <memory>

class PopupDismisser;

// The emoji picker: a borderless popup with the built-in emoji in a grid and a preview of the
// emoji under the pointer. A release on a cell sends EMOJI_LIST_BOX_CELL_SELECTED with the
// emoji's code; the picker stays open. It is a plain popup without an input grab (see
// PopupDismisser), so keys typed into the message editor still reach it while it shows.
class EmojiListBox : public wxPopupWindow
{
public:
    EmojiListBox();
    explicit EmojiListBox(wxWindow* parent);
    ~EmojiListBox() override;

    bool Create(wxWindow* parent);

    // Before Create, which sizes the window from them.
    void SetRowCount(int rows) { m_rowCount = rows; }
    void SetColumnCount(int columns) { m_columnCount = columns; }
    void SetPageRowCount(int rows) { m_pageRowCount = rows; }
    void SetCellSize(const wxSize& size) { m_cellSize = size; }
    void SetIconSize(const wxSize& size) { m_iconSize = size; }

    // Shows the picker; nothing while it is shown. The picker does not place itself.
    void Popup(wxWindow* focus = nullptr);
    // Hides the picker; nothing while it is hidden.
    void Dismiss();
    // Called when the picker closed by itself (a press outside, its window deactivated).
    virtual void OnDismiss();
    bool IsShownPopup() const { return m_shown; }

    // The one-shot tooltip timer, for tests that deliver its notification themselves.
    wxTimer& GetTooltipTimer() { return m_tooltipTimer; }

private:
    void Init();
    void DismissByItself();
    // The cell under a client point; each coordinate -1 when outside the grid.
    void HitTest(const wxPoint& point, int& row, int& column) const;
    wxString CodeAt(int row, int column) const;
    void CurrentCell(int& row, int& column) const;
    void SendPick(const wxString& code);

    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnTooltipTimer(wxTimerEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    void DrawGrid(wxDC& dc, const wxSize& client) const;
    wxBitmap IconPicture(const wxString& code, double scale) const;
    void DrawCells(wxDC& dc) const;
    void DrawPreview(wxDC& dc, const wxSize& client) const;

    int m_rowCount;
    int m_columnCount;
    int m_pageRowCount;
    wxSize m_cellSize;
    wxSize m_iconSize;
    int m_previewWidth;
    int m_hoverRow;
    int m_hoverColumn;
    int m_lastRow;
    int m_lastColumn;
    wxTimer m_tooltipTimer;
    bool m_shown;
    std::unique_ptr<PopupDismisser> m_dismisser;

    wxDECLARE_DYNAMIC_CLASS(EmojiListBox);
    wxDECLARE_EVENT_TABLE();
};
