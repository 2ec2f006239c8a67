#pragma once

#include <vector>

class LayoutDc;
class wxColour;
class wxFont;

// The running position of a flow of mixed content (text runs, emoji, images) across lines.
struct TextFlowContext
{
    TextFlowContext(LayoutDc* dc, const std::vector<int>* lineHeights, const wxFont* font,
                    const wxColour* textColour, const wxColour* backColour)
        : dc(dc), lineHeights(lineHeights), font(font), textColour(textColour), backColour(backColour)
    {
    }

    LayoutDc* dc = nullptr;
    // Where every line after the first begins.
    int left = 0;
    // Top of the current line; left at the top of the line where the content ended.
    int top = 0;
    // A line ends at left + width.
    int width = 0;
    // Height of every line of the flow, from the owner's measuring.
    const std::vector<int>* lineHeights = nullptr;
    int x = 0;
    int lineIndex = 0;
    const wxFont* font = nullptr;
    const wxColour* textColour = nullptr;
    // wxNullColour: no background.
    const wxColour* backColour = nullptr;
    bool drawCaret = false;
};
