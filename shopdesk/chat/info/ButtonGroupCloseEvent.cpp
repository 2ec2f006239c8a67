/*
 * A wxEvent does not propagate by default, so the constructor raises its level to reach parents.
 */
#include "chat/info/ButtonGroupCloseEvent.h"

wxDEFINE_EVENT(BUTTON_GROUP_CLOSE_EVENT, ButtonGroupCloseEvent);

ButtonGroupCloseEvent::ButtonGroupCloseEvent(int winid, int index)
    : wxEvent(winid, BUTTON_GROUP_CLOSE_EVENT), index_(index)
{
    m_propagationLevel = wxEVENT_PROPAGATE_MAX;
}
