/*
 * Sorts one character into the few kinds the wrapping rules use, by asking GLib for its Unicode
 * line-breaking class and folding many classes into one kind. It keeps no state and sees one
 * character alone, so a rule that depends on neighbours, such as a solidus inside a number, has to
 * be applied by the caller. Only the break-after class needs a second look, since it holds both
 * blanks and visible marks.
 */
#include "LineBreakClasses.h"

#include <glib.h>

namespace
{
bool IsBlank(gunichar c)
{
    // The tab is tested by itself because its general category is control, not space separator.
    return c == '\t' || g_unichar_type(c) == G_UNICODE_SPACE_SEPARATOR;
}
}

LineBreakClass LineBreakClasses::Of(wxUniChar character)
{
    const gunichar c = static_cast<gunichar>(character.GetValue());
    switch (g_unichar_break_type(c))
    {
    case G_UNICODE_BREAK_SPACE:
    case G_UNICODE_BREAK_CARRIAGE_RETURN:
    case G_UNICODE_BREAK_LINE_FEED:
    case G_UNICODE_BREAK_MANDATORY:
    case G_UNICODE_BREAK_NEXT_LINE:
        return LineBreakClass::Space;
    // For example U+2003, the em space, is a space separator and gives Space; U+2013, the en dash,
    // is punctuation and gives BreakAfter.
    case G_UNICODE_BREAK_AFTER:
        // The ideographic space and the typographic spaces break after themselves as blanks do.
        return IsBlank(c) ? LineBreakClass::Space : LineBreakClass::BreakAfter;
    case G_UNICODE_BREAK_ZERO_WIDTH_SPACE:
        return LineBreakClass::ZeroWidthSpace;
    // Unicode also allows a break before these, as with the em dash; only the break after is kept.
    case G_UNICODE_BREAK_BEFORE_AND_AFTER:
        return LineBreakClass::BreakAfter;
    case G_UNICODE_BREAK_HYPHEN:
        return LineBreakClass::Hyphen;
    case G_UNICODE_BREAK_SYMBOL:
        return LineBreakClass::Solidus;
    case G_UNICODE_BREAK_BEFORE:
        return LineBreakClass::BreakBefore;
    case G_UNICODE_BREAK_OPEN_PUNCTUATION:
        return LineBreakClass::Opening;
    case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
    case G_UNICODE_BREAK_CLOSE_PARENTHESIS:
    case G_UNICODE_BREAK_EXCLAMATION:
    case G_UNICODE_BREAK_NON_STARTER:
    case G_UNICODE_BREAK_CONDITIONAL_JAPANESE_STARTER:
    case G_UNICODE_BREAK_INSEPARABLE:
        return LineBreakClass::Closing;
    case G_UNICODE_BREAK_INFIX_SEPARATOR:
        return LineBreakClass::Infix;
    case G_UNICODE_BREAK_QUOTATION:
        return LineBreakClass::Quote;
    // The no-break space is a space separator too, but its own class brings it here, so it never
    // counts as a blank.
    case G_UNICODE_BREAK_NON_BREAKING_GLUE:
    case G_UNICODE_BREAK_WORD_JOINER:
        return LineBreakClass::Glue;
    case G_UNICODE_BREAK_COMBINING_MARK:
    case G_UNICODE_BREAK_ZERO_WIDTH_JOINER:
        return LineBreakClass::Attached;
    case G_UNICODE_BREAK_NUMERIC:
        return LineBreakClass::Numeric;
    case G_UNICODE_BREAK_IDEOGRAPHIC:
    case G_UNICODE_BREAK_HANGUL_L_JAMO:
    case G_UNICODE_BREAK_HANGUL_V_JAMO:
    case G_UNICODE_BREAK_HANGUL_T_JAMO:
    case G_UNICODE_BREAK_HANGUL_LV_SYLLABLE:
    case G_UNICODE_BREAK_HANGUL_LVT_SYLLABLE:
    case G_UNICODE_BREAK_REGIONAL_INDICATOR:
    case G_UNICODE_BREAK_EMOJI_BASE:
    case G_UNICODE_BREAK_EMOJI_MODIFIER:
        return LineBreakClass::Ideographic;
    default:
        // Letters, Thai and its neighbours (which need a dictionary to break), prefixes and
        // postfixes, ambiguous and unknown characters stay with the word they stand in.
        return LineBreakClass::Word;
    }
}
