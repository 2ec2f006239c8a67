#pragma once

#include "protocol/EnvelopeOnlyResult.h"

// The answer to saving the notice settings.
class HttpResultUpdateNoticeSettings : public EnvelopeOnlyResult
{
};
