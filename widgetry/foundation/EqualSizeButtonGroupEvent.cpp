/*
 * Builds a button group event that can climb the parent windows, and copies it for queued
 * delivery.
 */
#include "EqualSizeButtonGroupEvent.h"

#include <climits>

EqualSizeButtonGroupEvent::EqualSizeButtonGroupEvent(int winid, wxEventType type, unsigned button)
    : wxEvent(winid, type), button(button)
{
    m_propagationLevel = INT_MAX;
}

wxEvent* EqualSizeButtonGroupEvent::Clone() const
{
    return new EqualSizeButtonGroupEvent(*this);
}
