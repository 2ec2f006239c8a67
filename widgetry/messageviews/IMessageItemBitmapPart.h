#pragma once

// An image part (emoji included), as made by the history window.
class IMessageItemBitmapPart
{
public:
    IMessageItemBitmapPart() = default;
    IMessageItemBitmapPart(const IMessageItemBitmapPart&) = default;
    IMessageItemBitmapPart& operator=(const IMessageItemBitmapPart&) = default;
    virtual ~IMessageItemBitmapPart() = default;
};
