/*
 * Defines the event type under which answered requests are dispatched.
 */
#include "bus/HttpMessageEvent.h"

wxDEFINE_EVENT(HTTP_MESSAGE_EVENT, HttpMessageEvent);
