#pragma once

#include <memory>
#include <vector>

#include "MessagePartBase.h"

// The parts of one parse and whether that parse met a link outside the platform's two
// domains. The answer travels with the parts, so callers parsing at the same time on
// different threads each get their own.
struct MessageParseResult
{
    std::vector<std::shared_ptr<MessagePartBase>> parts;
    bool hasIllegalLink = false;
};
