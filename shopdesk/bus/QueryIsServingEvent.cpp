/*
 * Defines the hand-over event type that the header only declares.
 */
#include "bus/QueryIsServingEvent.h"

wxDEFINE_EVENT(QUERY_IS_SERVING_EVENT, QueryIsServingEvent);
