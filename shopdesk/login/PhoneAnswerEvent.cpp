/*
 * Defines the two event types that PhoneVerifyDialog queues and binds.
 */
#include "login/PhoneAnswerEvent.h"

#include "IMsg.h"

wxDEFINE_EVENT(PHONE_HTTP_ANSWER_EVENT, PhoneAnswerEvent);
wxDEFINE_EVENT(PHONE_CAPTCHA_PICTURE_EVENT, PhoneAnswerEvent);
