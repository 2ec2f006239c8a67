#pragma once

#include <wx/gdicmn.h>

#include <vector>

// (width, height) of every line some content touches: the first pair belongs to the line where
// the content starts, each further pair to one more line.
using LineExtents = std::vector<wxSize>;

// The lines of a long text wrapped at one set of widths, one step per line start, kept so that
// after an edit only the lines near it are wrapped again: the steps before it stay, those after
// it stay shifted once a fresh line starts where an old one did.
class LineWrapSteps
{
public:
    // Where a line starts and what wrapping from there found.
    struct Step
    {
        size_t first = 0;
        // Where the line after it starts; a paragraph's last line ends at its line feed.
        size_t next = 0;
        // The last character the line's end depended on (the text's length for its end).
        size_t examinedEnd = 0;
        int available = 0;
        int width = 0;
        bool opensParagraph = false;
        // A zero-wide last line of a paragraph adds no line.
        bool shows = false;
    };

    // The first step that an edit keeping the text's first `head` characters (and their
    // extents) may have changed; where it starts the steps before it decided.
    size_t FirstStepToRewrap(size_t head) const;
    // The step from `from` on that starts at `first` with the same room as a fresh line there,
    // or npos.
    size_t Find(size_t from, size_t first, int available, bool opensParagraph) const;
    // Puts `fresh` in place of the steps [from, to) and moves every step after them by `shift`
    // characters.
    void Splice(size_t from, size_t to, const std::vector<Step>& fresh, long long shift);
    // The lines the steps add, into `lines`' own storage: a long text's lines are thousands.
    void FillLines(LineExtents& lines, int lineHeight) const;

    std::vector<Step> steps;
    // The steps a rewrap makes before they are spliced in, kept for their storage: a text
    // whose lines all move after an edit would take fresh memory at every key.
    std::vector<Step> fresh;
};
