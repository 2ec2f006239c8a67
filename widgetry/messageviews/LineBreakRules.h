#pragma once

#include "LineBreakClasses.h"

#include <wx/string.h>

// Where a wrapped line may end, judged from the characters on either side alone (the pairs of
// Unicode's line-breaking rules that matter to chat text): after a blank, a dash or a slash,
// on either side of a CJK character, never inside a word of letters or digits, never before
// closing punctuation nor after opening punctuation. A look at a few characters, so that a
// line's end is found in what that line holds, however long the paragraph.
class LineBreakRules
{
public:
    // Whether a line may end before character `i` of `text` (0 < i < length).
    static bool AllowsBreakBefore(const wxString& text, size_t i);
    // Whether `c` is a blank that stays at the end of the line it ends instead of starting the
    // next one.
    static bool Hangs(wxUniChar c);

private:
    // The class of the character before `i`, combining marks taking their base's.
    static LineBreakClass ClassBefore(const wxString& text, size_t i);
    static bool AllowsBreakBetween(LineBreakClass before, LineBreakClass after);
};
