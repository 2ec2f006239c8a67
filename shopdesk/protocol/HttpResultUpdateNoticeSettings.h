#pragma once

#include "EnvelopeOnlyResult.h"

// The answer to saving the notice settings.
class HttpResultUpdateNoticeSettings : public EnvelopeOnlyResult
{
};
