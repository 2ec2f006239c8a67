/*
 * Paints labelled pictures into a grid of fixed cells, shrinking those too large for their share
 * of a cell. Callers load the art first, then take bitmaps from the providers and pass them in as
 * entries. The window keeps its own copy of the entries and works out the grid at each paint from
 * its current width.
 */
#include "ArtContactSheet.h"

#include "EmojiProvider.h"
#include "ThemeProvider.h"

#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <algorithm>

namespace
{
const int kArtSheetLabelHeight = 14;
const wxColour kArtSheetChecker(226, 226, 226);
}

ArtContactSheet::ArtContactSheet(wxWindow* parent, const std::vector<Entry>& entries, const wxSize& cell)
    : wxWindow(parent, wxID_ANY), m_entries(entries), m_cell(cell)
{
    // wxAutoBufferedPaintDC requires this style, so it has to be set before the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ArtContactSheet::OnPaint, this);
}

wxString ArtContactSheet::InstallationFolder()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}

void ArtContactSheet::LoadArtFromInstallationFolder()
{
    // The working folder belongs to the whole process, so it is switched only while the two
    // providers are built and then put back.
    const wxString previous = wxGetCwd();
    wxSetWorkingDirectory(InstallationFolder());
    ThemeProvider::Instance();
    EmojiProvider::Instance();
    wxSetWorkingDirectory(previous);
}

void ArtContactSheet::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, 10))));
    // At least one column, or a window narrower than a cell would make the % and / below divide by
    // zero. A width of 1240 with cells of 62 gives 20 columns, so entry 45 lands in column 5 of
    // row 2, both counted from 0.
    const int columns = std::max(1, GetClientSize().x / m_cell.x);
    for (size_t i = 0; i < m_entries.size(); ++i)
        DrawEntry(dc, m_entries[i], wxRect(wxPoint(int(i % columns) * m_cell.x, int(i / columns) * m_cell.y), m_cell));
}

void ArtContactSheet::DrawEntry(wxDC& dc, const Entry& entry, const wxRect& cell) const
{
    // A light checker behind the pictures shows their transparent parts.
    const wxRect area(cell.x + 2, cell.y + 2, cell.width - 4, cell.height - kArtSheetLabelHeight - 4);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kArtSheetChecker));
    // Every second row starts 4 pixels further right, which makes the checker; squares at the
    // right and bottom edges are cut to fit.
    for (int y = area.y; y < area.GetBottom(); y += 4)
        for (int x = area.x + ((y - area.y) / 4 % 2) * 4; x < area.GetRight(); x += 8)
            dc.DrawRectangle(x, y, std::min(4, area.GetRight() - x), std::min(4, area.GetBottom() - y));
    // An entry may have no pictures, as when an animation did not load; the max keeps that from
    // dividing by zero.
    const int slot = area.width / int(std::max<size_t>(1, entry.pictures.size()));
    for (size_t i = 0; i < entry.pictures.size(); ++i)
    {
        wxBitmap picture = entry.pictures[i];
        if (!picture.IsOk())
            continue;
        // Pictures are never enlarged. A 62 x 58 cell leaves an area of 58 x 40, so a single 80 x
        // 80 picture gets min(1, 56/80, 40/80) = 0.5 and is drawn at 40 x 40.
        const double scale = std::min({1.0, double(slot - 2) / picture.GetWidth(), double(area.height) / picture.GetHeight()});
        // The max(1, ...) keeps a very thin picture from being scaled to a width or height of
        // zero, which wxImage does not accept.
        if (scale < 1.0)
            picture = wxBitmap(picture.ConvertToImage().Scale(std::max(1, int(picture.GetWidth() * scale)),
                                                               std::max(1, int(picture.GetHeight() * scale)),
                                                               wxIMAGE_QUALITY_HIGH));
        dc.DrawBitmap(picture, area.x + int(i) * slot + (slot - picture.GetWidth()) / 2,
                      area.y + (area.height - picture.GetHeight()) / 2, true);
    }
    dc.SetTextForeground(*wxBLACK);
    const wxSize text = dc.GetTextExtent(entry.label);
    dc.DrawText(entry.label, cell.x + (cell.width - text.x) / 2, cell.GetBottom() - kArtSheetLabelHeight);
}
