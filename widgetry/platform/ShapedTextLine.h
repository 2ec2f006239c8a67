#pragma once

#include "TextMeasurer.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <vector>

class wxDC;

// Characters [first, end) of a line drawn in one colour.
struct TextColourRange
{
    size_t first = 0;
    size_t end = 0;
    wxColour colour;
};

// A line of text shaped as a whole by Pango with the font of a device context: ligatures,
// kerning, joined right-to-left forms and emoji sequences come out as Pango draws them, and
// every position asked of the line comes from that same shaping. Right-to-left runs are put
// in their reading order within a left-to-right line. Shapes are kept from one use to the
// next, so a paint shapes only the lines it has not met before.
class ShapedTextLine
{
public:
    // The width from the start of `text` to the end of each character, in reading order,
    // measured on the text shaped whole: a cluster's width goes to its first character and
    // its other characters take none, so no cut between two extents falls inside a cluster.
    // False, having measured nothing, when the device does not draw through cairo.
    static bool PartialExtents(const wxDC& dc, const wxString& text, std::vector<int>& extents);

    // The span of every character of `text` drawn whole, and one more entry for the caret
    // after the last character. False when the device does not draw through cairo.
    static bool VisualSpans(const wxDC& dc, const wxString& text, std::vector<TextSpan>& spans);

    // Pixels from the top of a line of `text` to its baseline.
    static bool Ascent(const wxDC& dc, const wxString& text, int& ascent);

    // Draws `text` whole from `x` with its baseline at `baseline`. Every character takes the
    // colour of the range that holds it; the characters [highlight.first, highlight.end) get
    // a background of `highlight.colour` over the rows [rowTop, rowTop + rowHeight), wherever
    // they show. False, having drawn nothing, when the device does not draw through cairo.
    static bool Paint(wxDC& dc, const wxString& text, int x, int baseline, const std::vector<TextColourRange>& colours,
                      const TextColourRange& highlight, int rowTop, int rowHeight);

    // The length of the longest text this process has shaped, for checks that what is shaped
    // at once stays bounded (the toolkit's cost is not linear in it).
    static size_t LongestShapedLength();

    // How many characters this process has shaped, a text met again not counted: the work
    // of measuring, for budgets that must not depend on the machine's speed.
    static unsigned long long CharactersShaped();
};
