#pragma once

#include <wx/string.h>

#include <cstddef>

// A buyer's text as the history shows it: a run of combining marks on one character is kept to
// MaxRun marks, the limit of Unicode's stream-safe text. Marks pile up on their character into
// one cluster that no line break can cut, so 100,000 of them were shaped as one and held the
// window for a second; no script needs more than a few.
class CombiningMarkRuns
{
public:
    static constexpr size_t MaxRun = 30;

    static wxString Bound(const wxString& text);
};
