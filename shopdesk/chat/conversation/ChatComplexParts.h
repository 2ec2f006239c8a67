#pragma once

#include <functional>
#include <map>
#include <memory>

#include <wx/string.h>

class HttpTranscationDelegate;
class IMessageItemTablePart;
class IMessageItemTableTd;
class MessageComplexPartBase;
class MessageHistoryWindow;
class UiUpdateBase;

// Orders, product links and file notices inside a conversation's messages: each becomes a
// small table in the message's history entry, and orders and products ask the server for the
// card that later fills it.
class ChatComplexParts
{
public:
    static constexpr int OrderKind = 0;
    static constexpr int ProductKind = 1;
    static constexpr int FileKind = 2;

    // Who asks: the chat window's request builder and module, and the conversation's buyer.
    struct Requester
    {
        HttpTranscationDelegate* builder = nullptr;
        UiUpdateBase* sender = nullptr;
        wxString buyerJid;
    };

    explicit ChatComplexParts(MessageHistoryWindow& view);

    void Render(const MessageComplexPartBase& part, long item, const Requester& requester);

    // The product tables by the UUID their request carries; the product answer fills them.
    const std::map<wxString, std::shared_ptr<IMessageItemTablePart>>& GetProductCards() const { return cards_; }

    // The order page a merchant of `ownIdType` opens for an order, empty when there is none.
    static wxString OrderPageFor(int ownIdType, const wxString& orderId);

private:
    void RenderOrder(const MessageComplexPartBase& part, long item, const Requester& requester);
    void RenderProduct(const MessageComplexPartBase& part, long item, const Requester& requester);
    void RenderFile(const MessageComplexPartBase& part, long item);
    std::shared_ptr<IMessageItemTablePart> OneCellTable(
        const std::function<void(IMessageItemTableTd&)>& fill) const;
    static void AskProduct(const Requester& requester, const wxString& uuid, const wxString& productId,
                           const wxString& productType);

    MessageHistoryWindow& view_;
    std::map<wxString, std::shared_ptr<IMessageItemTablePart>> cards_;
};
