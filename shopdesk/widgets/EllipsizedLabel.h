#pragma once

#include <wx/string.h>

class wxWindow;

// Sets the window's label cut so that, with `suffix` appended, it fits `width` pixels; a label
// narrower than the width stays whole. The last character kept may reach past the width.
void SetEllipsizedLabel(wxWindow* window, int width, const wxString& suffix);

// Makes a one-line label that starts empty and keeps its size (wxST_NO_AUTORESIZE) as tall as a
// line of its font, Chinese and descenders included: sized for its empty text before its font
// was set, such a line cut the descenders of what it showed later ("keys.cfg" read "kevs.cfa").
void FitLabelToLineHeight(wxWindow* label);

// The cut alone, measured by `measure` (text width in pixels).
template <typename Measure>
wxString EllipsizeText(const wxString& label, int width, const wxString& suffix, Measure measure)
{
    if (measure(label) < width)
        return label;
    const int room = width - measure(suffix);
    wxString kept;
    for (const wxUniChar character : label)
    {
        if (measure(kept) >= room)
            break;
        kept += character;
    }
    return kept + suffix;
}
