#pragma once

#include <wx/unichar.h>

// What a character does at a possible line end, in the few kinds the wrapping rules tell
// apart (coarser than Unicode's line-breaking classes, which it is read from).
enum class LineBreakClass
{
    Word,         // letters, digits' neighbours, symbols: no break between two of them
    Numeric,      // digits
    Ideographic,  // CJK, kana, Hangul syllables, emoji: a break on either side
    Space,        // blanks: a break after, never before; they hang at a line's end
    ZeroWidthSpace,
    BreakAfter,   // dashes and other marks a line may end with
    Hyphen,
    Solidus,      // "/": a break after, but not inside a number
    BreakBefore,
    Opening,      // never ends a line
    Closing,      // closing brackets and punctuation, stops, small kana: never start a line
    Infix,        // "," "." ":" inside a word or number
    Quote,
    Glue,         // no-break spaces and joiners
    Attached,     // combining marks and the zero-width joiner: part of the character before
};

class LineBreakClasses
{
public:
    static LineBreakClass Of(wxUniChar c);
};
