/*
 * Defines the user-change event type that the header only declares.
 */
#include "bus/UserInfoUpdateEvent.h"

wxDEFINE_EVENT(USER_INFO_UPDATE_EVENT, UserInfoUpdateEvent);
