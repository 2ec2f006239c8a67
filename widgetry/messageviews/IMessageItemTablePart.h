#pragma once

#include <memory>

class IMessageItemTableTr;

// A table of rows of cells; content such as product cards and file notices.
class IMessageItemTablePart
{
public:
    IMessageItemTablePart() = default;
    IMessageItemTablePart(const IMessageItemTablePart&) = default;
    IMessageItemTablePart& operator=(const IMessageItemTablePart&) = default;
    virtual ~IMessageItemTablePart() = default;

    virtual void AppendTr(std::shared_ptr<IMessageItemTableTr> row) = 0;
};
