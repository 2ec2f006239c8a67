/*
 * Defines the event type that the header only declares.
 */
#include "bus/AnimationLoadEvent.h"

wxDEFINE_EVENT(ANIMATION_LOAD_EVENT, AnimationLoadEvent);
