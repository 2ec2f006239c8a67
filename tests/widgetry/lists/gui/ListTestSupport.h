#pragma once

#include <wx/bitmap.h>
#include <wx/clntdata.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <algorithm>
#include <string>

#include "Clicks.h"

// Client data that names its row, so that a test can tell rows apart after they moved.
class ListTestTag : public wxClientData
{
public:
    explicit ListTestTag(std::string name) : name(std::move(name)) {}
    std::string name;
};

// Paints as a repaint does, into a white picture of the list's client size, and answers the
// picture; `paint` is the list's own paint, which records where each row went.
template <class Paint>
wxImage ListTestPaint(const wxWindow& list, Paint paint)
{
    wxBitmap bitmap(list.GetClientSize());
    wxMemoryDC dc(bitmap);
    dc.SetFont(list.GetFont());
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.SetTextForeground(*wxBLACK);
    dc.Clear();
    paint(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// True when two pictures show the same pixels.
inline bool ListTestSamePixels(const wxImage& one, const wxImage& other)
{
    return one.GetSize() == other.GetSize() &&
           std::equal(one.GetData(), one.GetData() + 3 * one.GetWidth() * one.GetHeight(), other.GetData());
}

// Two names of one length that differ only in their last character, far too long for a row:
// numbered buyers without a name of their own read like this.
inline wxString ListTestNumberedName(char last)
{
    return wxString::FromUTF8("匿名用户") + wxString(40, '0') + last;
}

// A plain square picture of one colour, for close, star and state images.
inline wxBitmap ListTestSquare(int side, const wxColour& colour)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}


// One sort tick without waiting for the list's timer.
inline void ListTestTick(wxWindow* list)
{
    wxTimer clock;
    wxTimerEvent tick(clock);
    list->HandleWindowEvent(tick);
}
