#pragma once

#include "TextMeasurer.h"

#include <wx/font.h>

class wxDC;

// Measures with the font currently set on a device context, on text shaped whole as it is drawn.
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
    const wxDC& dc;
    mutable wxFont conditionsFont;
    mutable wxString conditions;
};
