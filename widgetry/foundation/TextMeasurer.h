#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// Where one character of a line shows when the line is drawn whole, in pixels from the line's
// left edge. Every character of a cluster (a ligature, an emoji sequence, a base with its
// marks) carries the cluster's span; `caret` is where a caret before the character stands.
struct TextSpan
{
    int left = 0;
    int right = 0;
    int caret = 0;
};

// Where layout code asks how large text is. The drawing code hands it a device context
// (DcTextMeasurer); tests hand it fixed metrics, so that layout edge cases need no display.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;

    virtual wxSize GetTextExtent(const wxString& text) const = 0;
    // The width from the start of `text` to the end of each of its characters, in reading
    // order. A cluster's width belongs to its first character; the others take none.
    virtual std::vector<int> GetPartialTextExtents(const wxString& text) const = 0;
    // The same into `extents`, whose storage a caller that measures one long text again and
    // again keeps.
    virtual void FillPartialTextExtents(const wxString& text, std::vector<int>& extents) const;
    // Where each character of `line` shows when the line is drawn whole, and one more entry
    // for the caret after the last character. By default the characters stand left to right
    // as their extents say.
    virtual std::vector<TextSpan> GetVisualSpans(const wxString& line) const;
    // The height of one text line, measured on a CJK sample.
    virtual int GetLineHeight() const = 0;
    // What the answers depend on besides the text, for callers that keep measurements between
    // layouts: equal conditions give equal answers. Empty: nothing may be kept.
    virtual wxString MeasuringConditions() const { return wxString(); }
};
