#pragma once

#include "ThemeBitmap.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/string.h>

class HttpResultQueryOrderInfo;
class HttpResultQueryProductInfo;
class IMessageItemBitmapPart;
class IMessageItemTablePart;
class IMessageItemTableTr;
class MessageHistoryWindow;
class IMsg;

// The order and product cards of a conversation: when the server's details of an order or a
// product arrive, a small table in the history shows the first item's picture, name and count
// with the totals and the receiver, or the product's picture, title and prices. A picture not
// cached yet is asked for once and shows a placeholder until it arrives.
class ChatCards
{
public:
    static constexpr int OrderPictureSize = 58;
    static constexpr int ProductPictureSize = 100;
    static constexpr ThemeBitmap OrderPlaceholder = ThemeBitmap::LoadingSmall;
    static constexpr ThemeBitmap ProductPlaceholder = ThemeBitmap::LoadingMedium;

    using Download = std::function<void(const wxString& url)>;
    using Placeholders = std::map<wxString, std::shared_ptr<IMessageItemTablePart>>;

    ChatCards(MessageHistoryWindow& view, Download download);

    // The order answer and the product answer for `buyerJid`'s conversation; nothing shows for
    // another answer or another buyer's.
    void OnOrderInfo(IMsg& answer, const wxString& buyerJid);
    void OnProductInfo(IMsg& answer, const wxString& buyerJid, const Placeholders& placeholders);
    // A picture a card asked for arrived (or failed).
    void OnDownloaded(const wxString& url, bool succeeded);

    // The receiver line: the telephone joins the mobile number only when there is one.
    static wxString ReceiverText(const HttpResultQueryOrderInfo& order);

private:
    std::shared_ptr<IMessageItemBitmapPart> Picture(const wxString& url, int size, ThemeBitmap placeholder);
    std::shared_ptr<IMessageItemTablePart> OrderTable(const HttpResultQueryOrderInfo& order);
    // A row of one cell with the texts in turn, each red when marked.
    std::shared_ptr<IMessageItemTableTr> Line(const std::vector<std::pair<wxString, bool>>& texts);
    std::shared_ptr<IMessageItemTableTr> ProductRow(const HttpResultQueryProductInfo& product);

    MessageHistoryWindow& view_;
    Download download_;
    // Asked for once each, never forgotten, with the size their card shows them at.
    std::map<wxString, int> requested_;
};
