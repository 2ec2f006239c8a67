/*
 * Receives message parts by kind: a part's RenderWith calls the operation for its own kind, so an
 * implementation need not test types.
 */
#pragma once

// Declared only, because the headers of these classes include this one.
class MessageComplexPartBase;
class MessageWebAddressPartBase;
class MessageTextPartBase;
class MessageImagePartBase;
class MessageEmojiPartBase;

// One drawing operation per part kind; implemented by the views that show messages.
class MessagePartRendererBase
{
public:
    MessagePartRendererBase() = default;
    virtual ~MessagePartRendererBase() = default;

    virtual void RenderComplexPart(const MessageComplexPartBase* part) = 0;
    virtual void RenderWebAddressPart(const MessageWebAddressPartBase* part) = 0;
    virtual void RenderTextPart(const MessageTextPartBase* part) = 0;
    virtual void RenderImagePart(const MessageImagePartBase* part) = 0;
    virtual void RenderEmojiPart(const MessageEmojiPartBase* part) = 0;
};
