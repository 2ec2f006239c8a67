/*
 * Keeps the texts in order and works out, paint by paint, where the standing and the arriving one
 * go.
 */
#include "MarqueeSlide.h"

void MarqueeSlide::Append(const wxString& text)
{
    texts.push_back(text);
}

void MarqueeSlide::Start()
{
    sliding = true;
    offset = 0;
}

std::vector<MarqueeSlide::Line> MarqueeSlide::NextFrame(int height)
{
    if (texts.empty())
        return {};
    if (!sliding)
        return {{texts[current], TextTop}};
    const size_t next = (current + 1) % texts.size();
    // With height 20 this starts at 22 and falls by 3 until it is 2 or less.
    const int nextY = height - offset + TextTop;
    std::vector<Line> lines{{texts[current], TextTop - offset}, {texts[next], nextY}};
    offset += Step;
    if (nextY <= TextTop)
    {
        current = next;
        offset = 0;
        sliding = false;
    }
    return lines;
}
