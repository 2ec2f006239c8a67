#pragma once

// Any content part of a history entry, as the GUI program holds it.
class IMessageItemPartBase
{
public:
    IMessageItemPartBase() = default;
    IMessageItemPartBase(const IMessageItemPartBase&) = default;
    IMessageItemPartBase& operator=(const IMessageItemPartBase&) = default;
    virtual ~IMessageItemPartBase() = default;
};
