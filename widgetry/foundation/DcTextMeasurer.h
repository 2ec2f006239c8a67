#pragma once

#include "TextMeasurer.h"

class wxDC;

// Measures with the font currently set on a device context.
class DcTextMeasurer : public TextMeasurer
{
public:
    explicit DcTextMeasurer(const wxDC& dc);

    wxSize GetTextExtent(const wxString& text) const override;
    std::vector<int> GetPartialTextExtents(const wxString& text) const override;
    int GetLineHeight() const override;

private:
    const wxDC& dc;
};
