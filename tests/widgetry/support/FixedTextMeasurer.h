/*
 * Gives tests text sizes that can be worked out by hand, as they depend on the character count
 * alone.
 */
#pragma once

#include "TextMeasurer.h"

// Every character is 6 pixels wide and every line 12 pixels high, whatever the font.
class FixedTextMeasurer : public TextMeasurer
{
public:
    static constexpr int CharWidth = 6;
    static constexpr int LineHeight = 12;

    wxSize GetTextExtent(const wxString& text) const override
    {
        return wxSize(CharWidth * static_cast<int>(text.length()), LineHeight);
    }

    std::vector<int> GetPartialTextExtents(const wxString& text) const override
    {
        std::vector<int> widths;
        // Entry i - 1 is the width of the first i characters: "abc" gives 6, 12, 18, and empty
        // text gives an empty vector.
        for (size_t i = 1; i <= text.length(); ++i)
            widths.push_back(CharWidth * static_cast<int>(i));
        return widths;
    }

    int GetLineHeight() const override { return LineHeight; }
};
