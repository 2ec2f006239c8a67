/*
 * Shows a popup grid of emoji with a preview pane on the right, and sends an event with the code
 * of a clicked cell. HitTest turns a mouse position into a row and column, CodeAt turns those into
 * a code, and EmojiProvider supplies the picture and name for it. The hovered cell, or the last
 * one once the mouse has left, is framed in the grid and shown in the preview. Popup arms a
 * dismisser, which can close the box through DismissByItself; m_shown keeps Popup and Dismiss from
 * acting twice.
 */
#include "EmojiListBox.h"

#include "EmojiListBoxEvent.h"
#include "EmojiProvider.h"
#include "PopupDismisser.h"
#include "ThemeProvider.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <algorithm>

namespace
{
const int kEmojiTooltipDelayMs = 50;
const wxColour kEmojiGridLineColour(207, 207, 207);
const int kEmojiNameGap = 5;
}

wxIMPLEMENT_DYNAMIC_CLASS(EmojiListBox, wxPopupWindow);

wxBEGIN_EVENT_TABLE(EmojiListBox, wxPopupWindow)
    EVT_LEFT_UP(EmojiListBox::OnLeftUp)
    EVT_MOTION(EmojiListBox::OnMotion)
    EVT_LEAVE_WINDOW(EmojiListBox::OnLeave)
    EVT_PAINT(EmojiListBox::OnPaint)
    EVT_TIMER(wxID_ANY, EmojiListBox::OnTooltipTimer)
    EVT_ERASE_BACKGROUND(EmojiListBox::OnEraseBackground)
wxEND_EVENT_TABLE()

EmojiListBox::EmojiListBox()
{
    Init();
}

EmojiListBox::EmojiListBox(wxWindow* parent)
{
    Init();
    Create(parent);
}

EmojiListBox::~EmojiListBox()
{
    // A pending tick must not reach a box that is being destroyed.
    m_tooltipTimer.Stop();
}

void EmojiListBox::Init()
{
    m_rowCount = 5;
    m_columnCount = 10;
    // Sets the window's height, while m_rowCount drives drawing and hit testing; both are 5, so
    // the grid fills the window.
    m_pageRowCount = 5;
    m_cellSize = wxSize(31, 31);
    m_iconSize = wxSize(21, 22);
    m_previewWidth = 124;
    // -1 means that no cell is hovered. The last cell starts at (0, 0), so the preview has a cell
    // to look up before the mouse arrives.
    m_hoverRow = m_hoverColumn = -1;
    m_lastRow = m_lastColumn = 0;
    m_shown = false;
}

bool EmojiListBox::Create(wxWindow* parent)
{
    if (!wxPopupWindow::Create(parent, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A cell takes 31 units plus a grid line of 1: 124 + 32 * 10 + 2 = 446 wide and 32 * 5 + 1 =
    // 161 high.
    SetSize(m_previewWidth + (m_cellSize.x + 1) * m_columnCount + 2, (m_cellSize.y + 1) * m_pageRowCount + 1);
    m_tooltipTimer.SetOwner(this);
    SetBackgroundColour(*wxWHITE);
    m_dismisser = std::make_unique<PopupDismisser>(this, [this] { DismissByItself(); });
    return true;
}

void EmojiListBox::Popup(wxWindow* focus)
{
    if (m_shown)
        return;
    Show();
    m_shown = true;
    // A new opening starts from the first cell, not from the one hovered last time.
    m_lastRow = m_lastColumn = 0;
    m_hoverRow = m_hoverColumn = -1;
    // No focus watcher is pushed onto `focus`, as the transient popup would: typing into it
    // and moving the focus leave the picker open.
    if (m_dismisser)
        m_dismisser->Arm();
}

void EmojiListBox::Dismiss()
{
    if (!m_shown)
        return;
    Hide();
    m_shown = false;
    if (m_dismisser)
        m_dismisser->Disarm();
    if (GetParent())
        GetParent()->Refresh(true);
}

// Called back by the dismisser; unlike Dismiss it neither disarms it nor refreshes the parent.
void EmojiListBox::DismissByItself()
{
    Hide();
    OnDismiss();
}

void EmojiListBox::OnDismiss()
{
    // Without this the next Popup would take the box for open and return at once.
    m_shown = false;
}

void EmojiListBox::HitTest(const wxPoint& point, int& row, int& column) const
{
    const int pitchX = m_cellSize.x + 1;
    const int pitchY = m_cellSize.y + 1;
    // The grid line at a cell's left and top counts as part of it: x 31 is column 0, 32 is column
    // 1, and 320 is past the tenth column, so -1. Negative points need their own test, as -5 / 32
    // truncates to 0.
    column = point.x >= 0 && point.x < pitchX * m_columnCount ? point.x / pitchX : -1;
    row = point.y >= 0 && point.y < pitchY * m_rowCount ? point.y / pitchY : -1;
}

wxString EmojiListBox::CodeAt(int row, int column) const
{
    // Row 3, column 7 asks for "37", which is unambiguous while columns stay below 10. Misses come
    // here as -1 too, so OnLeftUp and DrawPreview check the code with IsValidCell before using it.
    return EmojiProvider::Instance()->GetEmojiCodeByLoc(wxString::Format("%d%d", row, column));
}

void EmojiListBox::CurrentCell(int& row, int& column) const
{
    // The hovered cell wins; without one, the last cell keeps the frame and the preview in place.
    row = m_hoverRow >= 0 ? m_hoverRow : std::max(m_lastRow, -1);
    column = m_hoverColumn >= 0 ? m_hoverColumn : std::max(m_lastColumn, -1);
}

void EmojiListBox::SendPick(const wxString& code)
{
    // Handled before this returns. Nothing here hides the popup, so more picks can follow unless a
    // handler dismisses it.
    EmojiListBoxEvent event(code);
    event.SetEventObject(this);
    HandleWindowEvent(event);
}

void EmojiListBox::OnLeftUp(wxMouseEvent& event)
{
    int row = -1;
    int column = -1;
    HitTest(event.GetPosition(), row, column);
    const wxString code = CodeAt(row, column);
    if (EmojiProvider::Instance()->IsValidCell(code))
        SendPick(code);
}

void EmojiListBox::OnMotion(wxMouseEvent& event)
{
    int row = -1;
    int column = -1;
    HitTest(event.GetPosition(), row, column);
    // Saved before the hover changes: moving from (2, 3) to (2, 4) leaves (2, 3) as the last cell.
    if (m_hoverRow >= 0)
        m_lastRow = m_hoverRow;
    if (m_hoverColumn >= 0)
        m_lastColumn = m_hoverColumn;
    // Over the preview the column is -1 and the hover stays as it was, so the previewed emoji does
    // not change.
    if ((row == m_hoverRow && column == m_hoverColumn) || row == -1 || column == -1)
        return;
    m_hoverRow = row;
    m_hoverColumn = column;
    // StartOnce restarts a running timer, so a quick sweep over many cells sets one tooltip, 50 ms
    // after the last new cell.
    m_tooltipTimer.StartOnce(kEmojiTooltipDelayMs);
    Refresh();
}

void EmojiListBox::OnLeave(wxMouseEvent& event)
{
    SetToolTip(wxString());
    // Must come before the hover is cleared, or CurrentCell would fall back to an older cell.
    if (m_hoverRow >= 0)
        m_lastRow = m_hoverRow;
    if (m_hoverColumn >= 0)
        m_lastColumn = m_hoverColumn;
    m_hoverRow = m_hoverColumn = -1;
    Refresh();
}

void EmojiListBox::OnTooltipTimer(wxTimerEvent& event)
{
    // The event table accepts timers of any id, so other timers are turned away here.
    if (event.GetId() != m_tooltipTimer.GetId())
        return;
    SetToolTip(EmojiProvider::Instance()->GetEmojiName(CodeAt(m_hoverRow, m_hoverColumn)));
}

// Left empty because OnPaint clears the whole window in its buffer; a separate erase would
// flicker.
void EmojiListBox::OnEraseBackground(wxEraseEvent&)
{
}

void EmojiListBox::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxSize client = GetClientSize();
    // The grid goes first, so that the current cell's frame can cover the grey lines around it.
    DrawGrid(dc, client);
    DrawCells(dc);
    DrawPreview(dc, client);
}

void EmojiListBox::DrawGrid(wxDC& dc, const wxSize& client) const
{
    dc.SetPen(wxPen(kEmojiGridLineColour, 1, wxPENSTYLE_SOLID));
    for (int i = 0; i <= m_rowCount; ++i)
    {
        const int y = i * (m_cellSize.y + 1);
        // The top and bottom lines run on over the preview pane; the inner ones stop at 446 - 124
        // = 322, by its left edge.
        const bool outer = i == 0 || i == m_rowCount;
        dc.DrawLine(0, y, outer ? client.x : client.x - m_previewWidth, y);
    }
    for (int i = 0; i <= m_columnCount; ++i)
        dc.DrawLine(i * (m_cellSize.x + 1), 0, i * (m_cellSize.x + 1), client.y);
    // Comes to 11 * 32 + 124 - 31 = 445, the last column of a window 446 wide.
    const int rightEdge = (m_columnCount + 1) * (m_cellSize.x + 1) + m_previewWidth - m_cellSize.x;
    dc.DrawLine(rightEdge, 0, rightEdge, client.y);
}

void EmojiListBox::DrawCells(wxDC& dc) const
{
    EmojiProvider* emojis = EmojiProvider::Instance();
    int currentRow = -1;
    int currentColumn = -1;
    CurrentCell(currentRow, currentColumn);
    for (int row = 0; row < m_rowCount; ++row)
        for (int column = 0; column < m_columnCount; ++column)
        {
            const int x = column * (m_cellSize.x + 1);
            const int y = row * (m_cellSize.y + 1);
            const wxString code = CodeAt(row, column);
            if (row == currentRow && column == currentColumn && emojis->IsValidCell(code))
            {
                dc.SetPen(wxPen(ThemeProvider::Instance()->GetColor(ThemeColour::EmojiCellFrame), 1, wxPENSTYLE_SOLID));
                dc.SetBrush(*wxWHITE_BRUSH);
                // Cells repeat every 32 units, so a square of 33 covers the grid lines on all four
                // sides. Its white fill means that the picture must be drawn after it.
                dc.DrawRectangle(x, y, m_cellSize.x + 2, m_cellSize.y + 2);
            }
            const wxBitmap picture = emojis->GetEmojiBitmap(code, true);
            if (!picture.IsOk())
                continue;
            // Centres the icon in the cell: (31 - 21) / 2 = 5 across and (31 - 22) / 2 = 4 down. A
            // smaller picture is centred by its own size.
            const int offsetX = (m_cellSize.x - std::min(m_iconSize.x, picture.GetWidth())) / 2;
            const int offsetY = (m_cellSize.y - std::min(m_iconSize.y, picture.GetHeight())) / 2;
            dc.DrawBitmap(IconPicture(code, dc.GetContentScaleFactor()), x + offsetX, y + offsetY, true);
        }
}

// The cell's picture at icon size, in the device pixels of a context at `scale`.
wxBitmap EmojiListBox::IconPicture(const wxString& code, double scale) const
{
    const wxBitmap picture = EmojiProvider::Instance()->GetEmojiBitmapForScale(code, scale);
    const double pixelsPerUnit = picture.GetScaleFactor();
    // At scale 2 the 21 by 22 icon needs 42 by 44 pixels; at 1.5 it needs 32 by 33, as 31.5 rounds
    // up.
    const wxSize pixels(wxRound(m_iconSize.x * pixelsPerUnit), wxRound(m_iconSize.y * pixelsPerUnit));
    // A picture already of that size is returned as it is, which spares the resampling.
    if (picture.GetSize() == pixels)
        return picture;
    wxBitmap scaled(picture.ConvertToImage().Scale(pixels.x, pixels.y, wxIMAGE_QUALITY_HIGH));
    // A bitmap made from an image has scale 1; without this, one of 42 pixels would be drawn 42
    // units wide instead of 21.
    scaled.SetScaleFactor(pixelsPerUnit);
    return scaled;
}

void EmojiListBox::DrawPreview(wxDC& dc, const wxSize& client) const
{
    int row = -1;
    int column = -1;
    CurrentCell(row, column);
    EmojiProvider* emojis = EmojiProvider::Instance();
    const wxString code = CodeAt(row, column);
    if (!emojis->IsValidCell(code))
        return;
    const wxBitmap picture = emojis->GetEmojiBitmap(code, true);
    const wxString name = emojis->GetEmojiName(code);
    const wxSize text = dc.GetTextExtent(name);
    const wxSize image = picture.IsOk() ? picture.GetSize() : wxSize(0, 0);
    const int previewLeft = m_columnCount * (m_cellSize.x + 1);
    const int imageX = previewLeft + (m_previewWidth - image.x) / 2;
    // Picture, gap and name are centred as one block: with a picture 60 high and text 15 high,
    // (161 - 60 - 15 - 5) / 2 = 40, and the name starts at 40 + 60 + 5 = 105.
    const int imageY = (client.y - image.y - text.y - kEmojiNameGap) / 2;
    if (picture.IsOk())
        dc.DrawBitmap(emojis->GetEmojiBitmapForScale(code, dc.GetContentScaleFactor()), imageX, imageY, true);
    // The name is centred under the picture and may start left of it: 60 wide at 352 with a name
    // of 80 gives 342. Without a picture the width is 0 and imageX is already the pane's middle.
    dc.DrawText(name, imageX + (image.x - text.x) / 2, imageY + image.y + kEmojiNameGap);
}
