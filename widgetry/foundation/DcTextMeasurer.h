#pragma once

#include "TextMeasurer.h"

#include <wx/font.h>

#include <functional>

class wxDC;

// Measures with the font currently set on a device context, on text shaped whole as it is drawn;
// a text longer than a piece (TextPieceCuts) is shaped in pieces, so that what one text costs
// grows with its length.
class DcTextMeasurer : public TextMeasurer
{
public:
    explicit DcTextMeasurer(const wxDC& dc);

    wxSize GetTextExtent(const wxString& text) const override;
    std::vector<int> GetPartialTextExtents(const wxString& text) const override;
    std::vector<TextSpan> GetVisualSpans(const wxString& line) const override;
    int GetLineHeight() const override;
    // The kind of device and the font set on it.
    wxString MeasuringConditions() const override;

private:
    // The partial extents of a text no longer than a piece.
    std::vector<int> PieceExtents(const wxString& piece) const;
    static void ForEachPiece(const wxString& text, const std::function<void(const wxString&)>& measure);

    const wxDC& dc;
    mutable wxFont conditionsFont;
    mutable wxString conditions;
    mutable wxFont lineHeightFont;
    mutable int lineHeight = -1;
};
