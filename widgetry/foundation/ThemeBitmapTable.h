#pragma once

#include "ThemeBitmap.h"

#include <vector>

// How a theme bitmap is derived from its picture file.
enum class ThemeBitmapRule
{
    Plain,
    Disabled,  // greyed by the toolkit's rule at brightness 255
    Rotated,   // turned by 180 degrees
    Masked     // alpha turned into a mask at threshold 128
};

struct ThemeBitmapEntry
{
    ThemeBitmap id;
    ThemeBitmapRule rule;
    const char* file;  // below "images/" of the working folder
};

// The theme's pictures with their rule and picture file, in key order (keys 1 to 300 but for
// 117, 119, 128, 195 and 235).
class ThemeBitmapTable
{
public:
    static const std::vector<ThemeBitmapEntry>& Entries();
};
