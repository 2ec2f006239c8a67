/*
 * Draws the order, product and file parts of a message as one-cell tables in that message's
 * history entry. Render picks the method by kind; orders and products then also send a request for
 * details, provided the requester supplies the object needed for it. A product's table is kept in
 * cards_ under a fresh UUID that travels with the request, and ChatCards::OnProductInfo uses it to
 * find the table again. Orders keep nothing here and pass the entry's id along instead.
 */
#include "chat/conversation/ChatComplexParts.h"

#include "AccountKind.h"
#include "IMessageItemTablePart.h"
#include "IMessageItemTableTd.h"
#include "IMessageItemTableTr.h"
#include "IMessageItemTextPart.h"
#include "MessageComplexPartBase.h"
#include "MessageHistoryWindow.h"
#include "PlatformConfig.h"
#include "PubTools.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "delegates/HttpTranscationDelegate.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/MainUi.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultQueryProductInfo.h"

namespace
{

// Gives 0 when there is no current user, so callers need no null check of their own.
int PartsOwnIdType()
{
    const std::shared_ptr<UserInfo> own = UserManager::Instance()->GetCurrentUser();
    return own ? own->GetIdType() : 0;
}
}

ChatComplexParts::ChatComplexParts(MessageHistoryWindow& view) : view_(view)
{
}

// A part of an unknown kind draws nothing and sends nothing.
void ChatComplexParts::Render(const MessageComplexPartBase& part, long item, const Requester& requester)
{
    switch (part.GetKind())
    {
    case OrderKind:
        RenderOrder(part, item, requester);
        break;
    case ProductKind:
        RenderProduct(part, item, requester);
        break;
    case FileKind:
        RenderFile(part, item);
        break;
    default:
        break;
    }
}

// Sellers and staff have different hosts, paths and parameter names: order 42 ends in orderId=42
// for a seller and orderNo=42 for staff. Any other kind gets an empty string, which RenderOrder
// shows as a plain number without a link.
wxString ChatComplexParts::OrderPageFor(int ownIdType, const wxString& orderId)
{
    // The two order sites are hosts of the platform's own domain.
    const wxString domain = PlatformConfig::Instance().GetPlatformDomain();
    if (ownIdType == AccountKind::Seller)
        return "https://seller." + domain + "/orders?orderId=" + orderId;
    if (ownIdType == AccountKind::Staff)
        return "https://admin." + domain + "/customerservice/order/orderPage?orderNo=" + orderId;
    return wxString();
}

// Runs fill before returning, which is why the callers' lambdas may capture their locals by
// reference.
std::shared_ptr<IMessageItemTablePart> ChatComplexParts::OneCellTable(
    const std::function<void(IMessageItemTableTd&)>& fill) const
{
    std::shared_ptr<IMessageItemTablePart> table = view_.CreateTable();
    std::shared_ptr<IMessageItemTableTr> row = view_.CreateTr();
    std::shared_ptr<IMessageItemTableTd> cell = view_.CreateTd();
    fill(*cell);
    row->AppendTd(cell);
    table->AppendTr(row);
    return table;
}

void ChatComplexParts::RenderOrder(const MessageComplexPartBase& part, long item, const Requester& requester)
{
    const wxString orderId = part.GetAttribute("orderid");
    wxString link = part.GetAttribute("orderurl");
    // A link carried by the message wins; the page is worked out from the user's own account kind
    // only when there is none.
    if (link.empty())
        link = OrderPageFor(PartsOwnIdType(), orderId);
    view_.AppendTable(item, OneCellTable([&](IMessageItemTableTd& cell) {
        cell.AppendText(view_.CreateText(wxString::FromUTF8("订单号："), false));
        if (link.empty())
            cell.AppendText(view_.CreateText(orderId, false));
        else
            cell.AppendWebAddress(view_.CreateWebAddress(orderId, link, true));
    }));
    view_.AppendText(item, "\n", false);
    // The table above is shown even without a builder; only the request for details is left out.
    // The entry's id travels as decimal text.
    if (requester.builder)
        requester.builder->GetBuyerSimpleOrderInfo(requester.buyerJid, orderId, wxString::Format("%ld", item));
}

void ChatComplexParts::RenderProduct(const MessageComplexPartBase& part, long item, const Requester& requester)
{
    const wxString link = part.GetAttribute("productlink");
    // Only presence counts: any non-empty value of preline or postline, even 0, adds the line
    // break.
    if (!part.GetAttribute("preline").empty())
        view_.AppendText(item, "\n", false);
    std::shared_ptr<IMessageItemTablePart> table = OneCellTable(
        [&](IMessageItemTableTd& cell) { cell.AppendWebAddress(view_.CreateWebAddress(link, link, true)); });
    view_.AppendTable(item, table);
    if (!part.GetAttribute("postline").empty())
        view_.AppendText(item, "\n", false);
    // The history and cards_ share this one table, so a row added through the map shows up in the
    // message. It is stored before the request goes out, so that the answer can find it. Entries
    // are not removed, and the map grows with each product drawn.
    const wxString uuid = PubTools::GenerateUUID();
    cards_[uuid] = table;
    if (requester.sender)
        AskProduct(requester, uuid, part.GetAttribute("productid"), part.GetAttribute("producttype"));
}

void ChatComplexParts::AskProduct(const Requester& requester, const wxString& uuid, const wxString& productId,
                                  const wxString& productType)
{
    HttpUiDelegate& http = MainUi::Instance()->GetHttpDelegate();
    // One flag selects the message type, the address and the name of the id parameter, which must
    // agree. Type 1 asks by kxid; any other value, an empty one included, asks by dealId.
    const bool byKxid = productType == "1";
    HttpMessage* request = http.CreateHttpMessage(requester.sender, byKxid ? MSG_PRODUCT_BY_KXID : MSG_PRODUCT_BY_DEAL_ID);
    request->SetAddress(byKxid ? "im/infoforwaiter/getProductInfoByKxid" : "im/infoforwaiter/getProductInfoByDealId");
    // ChatCards::OnProductInfo reads UUID and userjid back from the answer under exactly these
    // names.
    request->AddParam("UUID", uuid, true);
    request->AddParam(byKxid ? "kxid" : "dealId", productId, true);
    request->AddParam("userjid", requester.buyerJid, true);
    // OnProductInfo casts the result to this type and ignores the answer if it is another, so it
    // is attached before posting.
    request->SetMsgResult(new HttpResultQueryProductInfo());
    http.PostHttpMessage(request);
}

// Needs no request: the file's name and link both come with the message. The name is a separate
// part so that it alone turns red.
void ChatComplexParts::RenderFile(const MessageComplexPartBase& part, long item)
{
    view_.AppendTable(item, OneCellTable([&](IMessageItemTableTd& cell) {
        cell.AppendText(view_.CreateText(wxString::FromUTF8("文件："), false));
        std::shared_ptr<IMessageItemTextPart> name = view_.CreateText(part.GetAttribute("filename"), false);
        name->SetColor(*wxRED);
        cell.AppendText(name);
        cell.AppendText(view_.CreateText(wxString::FromUTF8(" 已发送成功，"), false));
        cell.AppendWebAddress(view_.CreateWebAddress(wxString::FromUTF8("点击下载"), part.GetAttribute("fileulr"), true));
    }));
}
