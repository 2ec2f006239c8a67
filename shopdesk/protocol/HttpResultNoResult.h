#pragma once

#include "protocol/EnvelopeOnlyResult.h"

// The answer to saving the user's settings.
class HttpResultNoResult : public EnvelopeOnlyResult
{
};
