#pragma once

#include <wx/gdicmn.h>

// Where the tabs of a strip lie: all equally wide; the last one draws to the right edge, but
// hit-tests at the common width, so the remainder pixels hit nothing.
class EqualSizeButtonGeometry
{
public:
    static constexpr unsigned kNone = static_cast<unsigned>(-1);

    EqualSizeButtonGeometry(const wxSize& client, int border, unsigned count);

    int ButtonWidth() const { return m_width; }
    wxRect HitRect(unsigned index) const;
    wxRect DrawRect(unsigned index) const;
    unsigned HitTest(const wxPoint& point) const;

private:
    wxSize m_client;
    int m_border;
    unsigned m_count;
    int m_width;
};
