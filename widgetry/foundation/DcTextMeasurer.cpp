#include "DcTextMeasurer.h"

#include "ShapedTextLine.h"
#include "WidgetryTexts.h"

#include <wx/dc.h>

DcTextMeasurer::DcTextMeasurer(const wxDC& dc) : dc(dc)
{
}

wxSize DcTextMeasurer::GetTextExtent(const wxString& text) const
{
    return dc.GetTextExtent(text);
}

std::vector<int> DcTextMeasurer::GetPartialTextExtents(const wxString& text) const
{
    std::vector<int> extents;
    if (ShapedTextLine::PartialExtents(dc, text, extents))
        return extents;
    wxArrayInt widths;
    dc.GetPartialTextExtents(text, widths);
    return std::vector<int>(widths.begin(), widths.end());
}

std::vector<TextSpan> DcTextMeasurer::GetVisualSpans(const wxString& line) const
{
    std::vector<TextSpan> spans;
    if (ShapedTextLine::VisualSpans(dc, line, spans))
        return spans;
    return TextMeasurer::GetVisualSpans(line);
}

int DcTextMeasurer::GetLineHeight() const
{
    return dc.GetTextExtent(WidgetryTexts::LineHeightSample).GetHeight();
}

wxString DcTextMeasurer::MeasuringConditions() const
{
    const wxFont& font = dc.GetFont();
    // Describing a font is dearer than comparing it, and the font rarely changes.
    if (conditions.empty() || !(font == conditionsFont))
    {
        conditionsFont = font;
        const wxClassInfo* device = dc.GetClassInfo();
        conditions = wxString(device ? device->GetClassName() : wxT("device")) + " " +
                     (font.IsOk() ? font.GetNativeFontInfoDesc() : wxString());
    }
    return conditions;
}
