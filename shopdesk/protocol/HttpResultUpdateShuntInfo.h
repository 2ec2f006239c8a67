#pragma once

#include "protocol/BooleanReplyResult.h"

// The answer to saving the distribution of buyers among the team.
class HttpResultUpdateShuntInfo : public BooleanReplyResult
{
};
