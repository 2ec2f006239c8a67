#pragma once

#include <memory>

#include "UserTaskResultBase.h"

// A piece of asynchronous work: started on the owner's thread, ended on a worker thread,
// which blocks until the work is over and takes the one result.
class UserTaskBase
{
public:
    virtual ~UserTaskBase() = default;
    virtual void Run() = 0;
    virtual std::unique_ptr<UserTaskResultBase> End() = 0;
    virtual int Wait() = 0;
    virtual void Cancel() = 0;
};
