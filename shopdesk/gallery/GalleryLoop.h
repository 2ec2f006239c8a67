#pragma once

#include <functional>

// Runs the event loop until a shown window reached the state a shot wants (a page loaded,
// some ticks of an animation passed), at most 10 s; answers whether it did.
class GalleryLoop
{
public:
    static bool RunUntil(const std::function<bool()>& condition);
};
