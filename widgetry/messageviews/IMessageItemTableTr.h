/*
 * Declares the abstract row of a message table, which takes its cells one at a time as shared
 * pointers.
 */
#pragma once

#include <memory>

class IMessageItemTableTd;

// One row of a table.
class IMessageItemTableTr
{
public:
    IMessageItemTableTr() = default;
    IMessageItemTableTr(const IMessageItemTableTr&) = default;
    IMessageItemTableTr& operator=(const IMessageItemTableTr&) = default;
    virtual ~IMessageItemTableTr() = default;

    virtual void AppendTd(std::shared_ptr<IMessageItemTableTd> cell) = 0;
};
