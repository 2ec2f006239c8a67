/*
 * Supplies the default input filter, for modules that handle no such events.
 */
#include "bus/UiUpdateBase.h"

int UiUpdateBase::FilterEvent(wxEvent&)
{
    return -1;
}
