#pragma once

#include "protocol/EnvelopeOnlyResult.h"

// The answer to saving the keyword replies.
class HttpResultUpdateKeyWord : public EnvelopeOnlyResult
{
};
