#pragma once

#include <vector>

class LayoutDc;
class MessageEditCtrlData;

// The running position of one paint of the editor's items; items advance top, x and lineIndex.
struct EditDrawContext
{
    EditDrawContext(LayoutDc& dc, MessageEditCtrlData& style, const std::vector<int>& lineHeights)
        : dc(dc), style(style), lineHeights(lineHeights)
    {
    }

    LayoutDc& dc;
    MessageEditCtrlData& style;
    const std::vector<int>& lineHeights;
    int left = 0;
    int top = 0;
    int width = 0;
    int lineSpacing = 0;
    int x = 0;
    int lineIndex = 0;
    bool drawCaret = false;
};
