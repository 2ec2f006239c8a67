#pragma once

#include <vector>

struct EmojiTableEntry
{
    const char* code;  // four digits: group 01 to 06, place 01 to 10
    const char* name;  // the display name, also the picture's file name (UTF-8)
    int row;           // the picker's grid cell
    int column;
};

// The built-in emoji set, in code order.
class EmojiTable
{
public:
    static const std::vector<EmojiTableEntry>& Entries();
};
