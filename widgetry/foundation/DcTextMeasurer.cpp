/*
 * Measures text for layout through a device context, which is held by reference and must outlive
 * the measurer. Texts up to the longest piece are measured whole; longer ones are cut, measured
 * piece by piece and joined again. Partial extents and visual spans try the shaper first and fall
 * back when it fails. Line height and conditions are cached in mutable members and redone when the
 * context's font changes.
 */
#include "DcTextMeasurer.h"

#include "ShapedTextLine.h"
#include "TextPieceCuts.h"
#include "WidgetryTexts.h"

#include <wx/dc.h>

#include <algorithm>

DcTextMeasurer::DcTextMeasurer(const wxDC& dc) : dc(dc)
{
}

wxSize DcTextMeasurer::GetTextExtent(const wxString& text) const
{
    if (text.length() <= TextPieceCuts::LongestPiece)
        return dc.GetTextExtent(text);
    wxSize extent;
    ForEachPiece(text, [this, &extent](const wxString& piece) {
        const wxSize pieceExtent = dc.GetTextExtent(piece);
        // Pieces stand side by side: 300 by 15 and 120 by 18 join to 420 by 18.
        extent.x += pieceExtent.x;
        extent.y = std::max(extent.y, pieceExtent.y);
    });
    return extent;
}

std::vector<int> DcTextMeasurer::GetPartialTextExtents(const wxString& text) const
{
    if (text.length() <= TextPieceCuts::LongestPiece)
        return PieceExtents(text);
    std::vector<int> extents;
    extents.reserve(text.length());
    ForEachPiece(text, [this, &extents](const wxString& piece) {
        // Read before the loop appends: extents 5, 11 followed by a piece with 4, 9 give 5, 11,
        // 15, 20.
        const int offset = extents.empty() ? 0 : extents.back();
        for (const int extent : PieceExtents(piece))
            extents.push_back(offset + extent);
    });
    return extents;
}

std::vector<TextSpan> DcTextMeasurer::GetVisualSpans(const wxString& line) const
{
    std::vector<TextSpan> spans;
    // A line too long to be shaped whole takes its spans from the extents of its pieces.
    if (line.length() <= TextPieceCuts::LongestPiece && ShapedTextLine::VisualSpans(dc, line, spans))
        return spans;
    return TextMeasurer::GetVisualSpans(line);
}

int DcTextMeasurer::GetLineHeight() const
{
    // Asked for every text laid out, and a whole layout of the sample each time.
    const wxFont& font = dc.GetFont();
    // A height of -1 means nothing has been measured yet.
    if (lineHeight < 0 || !(font == lineHeightFont))
    {
        lineHeightFont = font;
        lineHeight = dc.GetTextExtent(WidgetryTexts::LineHeightSample).GetHeight();
    }
    return lineHeight;
}

wxString DcTextMeasurer::MeasuringConditions() const
{
    const wxFont& font = dc.GetFont();
    // Describing a font is dearer than comparing it, and the font rarely changes.
    if (conditions.empty() || !(font == conditionsFont))
    {
        conditionsFont = font;
        const wxClassInfo* device = dc.GetClassInfo();
        // The space alone keeps this string from being empty, so an empty one means it was not
        // built yet, even for an invalid font.
        conditions = wxString(device ? device->GetClassName() : wxT("device")) + " " +
                     (font.IsOk() ? font.GetNativeFontInfoDesc() : wxString());
    }
    return conditions;
}

std::vector<int> DcTextMeasurer::PieceExtents(const wxString& piece) const
{
    std::vector<int> extents;
    // The context's own widths stand in when shaping fails.
    if (ShapedTextLine::PartialExtents(dc, piece, extents))
        return extents;
    wxArrayInt widths;
    dc.GetPartialTextExtents(piece, widths);
    return std::vector<int>(widths.begin(), widths.end());
}

void DcTextMeasurer::ForEachPiece(const wxString& text, const std::function<void(const wxString&)>& measure)
{
    for (size_t first = 0; first < text.length();)
    {
        // The end must lie past `first`, or the loop would not advance. An empty text makes no
        // call to `measure`.
        const size_t end = TextPieceCuts::PieceEnd(text, first);
        measure(text.substr(first, end - first));
        first = end;
    }
}
