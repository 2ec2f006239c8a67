#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// Where layout code asks how large text is. The drawing code hands it a device context
// (DcTextMeasurer); tests hand it fixed metrics, so that layout edge cases need no display.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;

    virtual wxSize GetTextExtent(const wxString& text) const = 0;
    // The width from the start of `text` to the end of each of its characters.
    virtual std::vector<int> GetPartialTextExtents(const wxString& text) const = 0;
    // The height of one text line, measured on a CJK sample.
    virtual int GetLineHeight() const = 0;
    // What the answers depend on besides the text, for callers that keep measurements between
    // layouts: equal conditions give equal answers. Empty: nothing may be kept.
    virtual wxString MeasuringConditions() const { return wxString(); }
};
