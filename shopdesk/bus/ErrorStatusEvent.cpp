/*
 * Defines the type under which engine status reports are bound.
 */
#include "bus/ErrorStatusEvent.h"

wxDEFINE_EVENT(ERROR_STATUS_EVENT, ErrorStatusEvent);
