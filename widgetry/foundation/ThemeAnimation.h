#pragma once

// The theme's animations by name; the numbers are the theme's keys.
enum class ThemeAnimation : int
{
    Loading = 0,
    // The "is writing" mark of a conversation row: plain, hovered, selected.
    WritingNormal = 1,
    WritingHighlighted = 2,
    WritingSelected = 3,
    MessageSending = 4,
};
