#pragma once

// What a task hands over when it ends: a parsed reply, or an exception result.
class UserTaskResultBase
{
public:
    virtual ~UserTaskResultBase() = default;
    virtual bool IsError() const { return false; }
};
