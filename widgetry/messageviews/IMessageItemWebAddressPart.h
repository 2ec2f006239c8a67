#pragma once

// A link part, as made by the history window.
class IMessageItemWebAddressPart
{
public:
    IMessageItemWebAddressPart() = default;
    IMessageItemWebAddressPart(const IMessageItemWebAddressPart&) = default;
    IMessageItemWebAddressPart& operator=(const IMessageItemWebAddressPart&) = default;
    virtual ~IMessageItemWebAddressPart() = default;
};
