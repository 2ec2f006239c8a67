/*
 * Defines the event type that server notices are posted with.
 */
#include "bus/IqNoticeMessageEvent.h"

wxDEFINE_EVENT(IQ_NOTICE_MESSAGE_EVENT, IqNoticeMessageEvent);
