#pragma once

#include <wx/string.h>

#include <vector>

// The texts of a marquee and where one paint puts them: the shown text stands at y 2; a slide
// moves the next text (the first after the last) up from below the window, 3 pixels per paint,
// until it stands where the shown one stood.
class MarqueeSlide
{
public:
    struct Line
    {
        wxString text;
        int y;
    };

    void Append(const wxString& text);
    void Start();
    bool IsSliding() const { return sliding; }
    // The text that stands when no slide is under way; empty without texts.
    wxString ShownText() const { return texts.empty() ? wxString() : texts[current]; }
    // The lines to draw in a window `height` pixels high; a slide under way moves on one step.
    std::vector<Line> NextFrame(int height);

private:
    static constexpr int TextTop = 2;
    static constexpr int Step = 3;

    std::vector<wxString> texts;
    size_t current = 0;
    int offset = 0;
    bool sliding = false;
};
