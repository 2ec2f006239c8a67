/*
 * Defines the event type once, so every includer of the header shares it.
 */
#include "bus/LoginEvent.h"

wxDEFINE_EVENT(LOGIN_EVENT, LoginEvent);
