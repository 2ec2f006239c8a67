#pragma once

#include <memory>

class IMessageItemBitmapPart;
class IMessageItemEmojiPart;
class IMessageItemPartBase;
class IMessageItemTablePart;
class IMessageItemTextPart;
class IMessageItemWebAddressPart;

// One cell of a table row: parts laid out in its width.
class IMessageItemTableTd
{
public:
    IMessageItemTableTd() = default;
    IMessageItemTableTd(const IMessageItemTableTd&) = default;
    IMessageItemTableTd& operator=(const IMessageItemTableTd&) = default;
    virtual ~IMessageItemTableTd() = default;

    virtual void AppendWebAddress(std::shared_ptr<IMessageItemWebAddressPart> part) = 0;
    // Takes links too: a link is a text part.
    virtual void AppendText(std::shared_ptr<IMessageItemTextPart> part) = 0;
    virtual void AppendEmoji(std::shared_ptr<IMessageItemEmojiPart> part) = 0;
    virtual void AppendBitmap(std::shared_ptr<IMessageItemBitmapPart> part) = 0;
    virtual void AppendTable(std::shared_ptr<IMessageItemTablePart> part) = 0;
    virtual void AppendPart(std::shared_ptr<IMessageItemPartBase> part) = 0;
    // Pixels; 150 when never set.
    virtual void SetWidth(int pixels) = 0;
    // Shares with the other automatic cells what the row's fixed cells leave.
    virtual void SetAutoWidth(bool autoWidth) = 0;
};
