#pragma once

#include "protocol/BooleanReplyResult.h"

// The answer to adding, moving or removing a friend.
class HttpResultFriends : public BooleanReplyResult
{
};
