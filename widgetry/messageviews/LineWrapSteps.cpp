/*
 * Keeps the wrapped lines of a text up to date across an edit. FirstStepToRewrap tells where to
 * start, Find where an old step fits again, and Splice replaces what lies between and shifts the
 * rest; FillLines then lists the lines that show. The steps must stay sorted by first, since Find
 * searches them by halves.
 */
#include "LineWrapSteps.h"

#include <algorithm>

size_t LineWrapSteps::FirstStepToRewrap(size_t head) const
{
    size_t k = 0;
    // A step whose examinedEnd equals head looked at the first changed character: with a head of
    // 10, 9 stays and 10 is wrapped again.
    while (k < steps.size() && steps[k].examinedEnd < head)
        ++k;
    return k;
}

size_t LineWrapSteps::Find(size_t from, size_t first, int available, bool opensParagraph) const
{
    const auto begin = steps.begin() + static_cast<std::ptrdiff_t>(std::min(from, steps.size()));
    auto found = std::lower_bound(begin, steps.end(), first,
                                  [](const Step& step, size_t value) { return step.first < value; });
    // A shortened first line given up empty starts where the line after it does.
    for (; found != steps.end() && found->first == first; ++found)
        if (found->available == available && found->opensParagraph == opensParagraph)
            return static_cast<size_t>(found - steps.begin());
    return static_cast<size_t>(-1);
}

void LineWrapSteps::Splice(size_t from, size_t to, const std::vector<Step>& fresh, long long shift)
{
    const size_t replaced = to - from;
    if (fresh.size() > replaced)
        steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(to), fresh.size() - replaced, Step());
    else
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(from + fresh.size()),
                    steps.begin() + static_cast<std::ptrdiff_t>(to));
    std::copy(fresh.begin(), fresh.end(), steps.begin() + static_cast<std::ptrdiff_t>(from));
    // The sum is taken signed because shift is negative when the text became shorter.
    const auto moved = [shift](size_t index) { return static_cast<size_t>(static_cast<long long>(index) + shift); };
    for (size_t i = from + fresh.size(); i < steps.size(); ++i)
    {
        steps[i].first = moved(steps[i].first);
        steps[i].next = moved(steps[i].next);
        steps[i].examinedEnd = moved(steps[i].examinedEnd);
    }
}

void LineWrapSteps::FillLines(LineExtents& lines, int lineHeight) const
{
    lines.clear();
    for (const Step& step : steps)
        if (step.shows)
            lines.emplace_back(step.width, lineHeight);
}
