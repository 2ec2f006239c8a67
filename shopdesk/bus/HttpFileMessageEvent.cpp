/*
 * Defines the event type for finished file transfers, declared in the header.
 */
#include "bus/HttpFileMessageEvent.h"

wxDEFINE_EVENT(HTTP_FILE_MESSAGE_EVENT, HttpFileMessageEvent);
