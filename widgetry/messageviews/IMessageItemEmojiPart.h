#pragma once

// An emoji part, as made by the history window.
class IMessageItemEmojiPart
{
public:
    IMessageItemEmojiPart() = default;
    IMessageItemEmojiPart(const IMessageItemEmojiPart&) = default;
    IMessageItemEmojiPart& operator=(const IMessageItemEmojiPart&) = default;
    virtual ~IMessageItemEmojiPart() = default;
};
