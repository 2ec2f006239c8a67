#pragma once

#include "protocol/EnvelopeOnlyResult.h"

// The answer to changing how many buyers the seller serves at once.
class HttpResultServiceNum : public EnvelopeOnlyResult
{
};
