#include "LineBreakRules.h"

namespace
{
bool NeverStartsALine(LineBreakClass c)
{
    switch (c)
    {
    case LineBreakClass::Space:
    case LineBreakClass::ZeroWidthSpace:
    case LineBreakClass::Attached:
    case LineBreakClass::Glue:
    case LineBreakClass::Closing:
    case LineBreakClass::Infix:
    case LineBreakClass::Solidus:
    case LineBreakClass::BreakAfter:
    case LineBreakClass::Hyphen:
        return true;
    default:
        return false;
    }
}

bool InWord(LineBreakClass c)
{
    return c == LineBreakClass::Word || c == LineBreakClass::Numeric;
}
} // namespace

bool LineBreakRules::Hangs(wxUniChar c)
{
    return LineBreakClasses::Of(c) == LineBreakClass::Space;
}

LineBreakClass LineBreakRules::ClassBefore(const wxString& text, size_t i)
{
    // A run of marks is walked once per line end that falls after it; the history bounds such
    // runs, and the editor's lines end at most once behind each.
    while (i > 0)
    {
        const LineBreakClass c = LineBreakClasses::Of(text[i - 1]);
        if (c != LineBreakClass::Attached)
            return c;
        --i;
    }
    return LineBreakClass::Attached;
}

bool LineBreakRules::AllowsBreakBefore(const wxString& text, size_t i)
{
    if (i == 0 || i >= text.length())
        return false;
    const LineBreakClass after = LineBreakClasses::Of(text[i]);
    if (NeverStartsALine(after))
        return false;
    return AllowsBreakBetween(ClassBefore(text, i), after);
}

bool LineBreakRules::AllowsBreakBetween(LineBreakClass before, LineBreakClass after)
{
    // A quotation mark may open or close, so it sticks to what is beside it but a blank.
    if (after == LineBreakClass::Quote)
        return before == LineBreakClass::Space || before == LineBreakClass::ZeroWidthSpace;
    switch (before)
    {
    case LineBreakClass::Space:
    case LineBreakClass::ZeroWidthSpace:
    case LineBreakClass::BreakAfter:
        return true;
    case LineBreakClass::Opening:
    case LineBreakClass::Glue:
    case LineBreakClass::Quote:
    case LineBreakClass::BreakBefore:
    case LineBreakClass::Attached:
        return false;
    case LineBreakClass::Hyphen:
    case LineBreakClass::Solidus:
        // "-5" and "1/2" stay whole.
        return after != LineBreakClass::Numeric;
    case LineBreakClass::Infix:
        // "3.14", "a.b" and "12:30" stay whole.
        return !InWord(after);
    case LineBreakClass::Closing:
    case LineBreakClass::Ideographic:
        return true;
    case LineBreakClass::Word:
    case LineBreakClass::Numeric:
        // Letters and digits stay together and keep a bracket that follows them ("f(x)").
        return after == LineBreakClass::Ideographic || after == LineBreakClass::BreakBefore;
    }
    return false;
}
