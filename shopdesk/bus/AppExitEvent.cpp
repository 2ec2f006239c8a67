/*
 * Holds the single definition of the exit request's event type.
 */
#include "bus/AppExitEvent.h"

wxDEFINE_EVENT(APP_EXIT_EVENT, wxCommandEvent);
