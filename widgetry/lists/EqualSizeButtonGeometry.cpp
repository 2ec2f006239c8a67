/*
 * Splits a strip's client width evenly among its tabs, with a border before, between and after
 * them, for painting and hit-testing alike.
 */
#include "EqualSizeButtonGeometry.h"

// With 200 pixels, a border of 1 and 3 tabs, the width is (200 - 4) / 3 = 65; no tabs give 0.
EqualSizeButtonGeometry::EqualSizeButtonGeometry(const wxSize& client, int border, unsigned count)
    : m_client(client), m_border(border), m_count(count),
      m_width(count == 0 ? 0 : (client.x - border * static_cast<int>(count + 1)) / static_cast<int>(count))
{
}

wxRect EqualSizeButtonGeometry::HitRect(unsigned index) const
{
    return wxRect(m_border + static_cast<int>(index) * (m_border + m_width), m_border, m_width,
                  m_client.y - 2 * m_border);
}

wxRect EqualSizeButtonGeometry::DrawRect(unsigned index) const
{
    wxRect rect = HitRect(index);
    // The last of those three starts at 133 and is drawn 67 wide instead of 65.
    if (index + 1 == m_count)
        rect.width = m_client.x - rect.x;
    return rect;
}

unsigned EqualSizeButtonGeometry::HitTest(const wxPoint& point) const
{
    for (unsigned index = 0; index < m_count; ++index)
        if (HitRect(index).Contains(point))
            return index;
    return kNone;
}
