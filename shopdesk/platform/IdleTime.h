#pragma once

// How long the desktop has seen no input; tests replace the desktop's answer.
class IdleTime
{
public:
    virtual ~IdleTime() = default;
    virtual unsigned long Milliseconds() = 0;
};
