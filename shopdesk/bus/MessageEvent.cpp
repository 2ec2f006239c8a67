/*
 * Defines the arriving-message event type that the header only declares.
 */
#include "bus/MessageEvent.h"

wxDEFINE_EVENT(MESSAGE_EVENT, MessageEvent);
