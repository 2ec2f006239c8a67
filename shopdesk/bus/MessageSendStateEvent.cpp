/*
 * Defines the send-outcome event type that the header only declares.
 */
#include "bus/MessageSendStateEvent.h"

wxDEFINE_EVENT(MESSAGE_SEND_STATE_EVENT, MessageSendStateEvent);
