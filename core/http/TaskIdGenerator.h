#pragma once

#include <string>

// Ids of requests in flight, so a request and its reply can be matched in the log.
class TaskIdGenerator
{
public:
    virtual ~TaskIdGenerator() = default;
    // A new GUID: 36 upper-case characters in 8-4-4-4-12 groups, no braces.
    static std::string Generate();
};
