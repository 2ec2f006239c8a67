#pragma once

#include <vector>

class LayoutDc;
struct MessageHistoryWindowDrawingArgs;
struct MessageItemDrawingArgs;

// The running position of an entry's content while its parts draw one after the other; the
// first seven members mean what they mean in TextFlowContext.
struct PartDrawContext
{
    LayoutDc* dc = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    const std::vector<int>* lineHeights = nullptr;
    int x = 0;
    int lineIndex = 0;
    MessageItemDrawingArgs* itemArgs = nullptr;
    MessageHistoryWindowDrawingArgs* windowArgs = nullptr;

    // Height of the current line; 0 past the measured lines.
    int LineHeight() const
    {
        if (!lineHeights || lineIndex < 0 || lineIndex >= static_cast<int>(lineHeights->size()))
            return 0;
        return (*lineHeights)[lineIndex];
    }
};
