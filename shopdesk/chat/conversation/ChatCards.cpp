/*
 * Builds order and product cards from nested tables made by the history view, and keeps their
 * pictures current. An order answer appends a whole new card, while a product answer adds a row to
 * a table already in the history, found by its UUID. Both take their picture from Picture, which
 * notes in requested_ each url that was not cached; OnDownloaded looks the url up there and has
 * the view swap the placeholder. An answer for a buyer other than the conversation's is dropped
 * before anything is drawn.
 */
#include "chat/conversation/ChatCards.h"

#include <numeric>

#include "IMClient.h"
#include "IMessageItemBitmapPart.h"
#include "IMessageItemTablePart.h"
#include "IMessageItemTableTd.h"
#include "IMessageItemTableTr.h"
#include "IMessageItemTextPart.h"
#include "IMsg.h"
#include "MessageHistoryWindow.h"
#include "ThemeProvider.h"
#include "protocol/HttpResultQueryOrderInfo.h"
#include "protocol/HttpResultQueryProductInfo.h"

namespace
{
const int CardCountWidth = 94;

}

ChatCards::ChatCards(MessageHistoryWindow& view, Download download) : view_(view), download_(std::move(download))
{
}

// The placeholder is created under the same url as the real picture, because OnDownloaded has only
// that url to tell the view which bitmaps to replace.
std::shared_ptr<IMessageItemBitmapPart> ChatCards::Picture(const wxString& url, int size, ThemeBitmap placeholder)
{
    const wxImage cached = IMClient::Instance()->GetImage(url, size, size);
    if (cached.IsOk())
        return view_.CreateBitmap(url, wxBitmap(cached), wxBitmap(cached));
    // The second card with the same url finds it in the map, so emplace reports false and no
    // second download starts. The url is recorded even when no download callback was given.
    if (requested_.emplace(url, size).second && download_)
        download_(url);
    const wxBitmap waiting = ThemeProvider::Instance()->GetBitmap(placeholder);
    return view_.CreateBitmap(url, waiting, waiting);
}

// Ignores urls no card asked for. After a failed download, or a file that does not decode, the
// placeholder simply stays.
void ChatCards::OnDownloaded(const wxString& url, bool succeeded)
{
    const auto asked = requested_.find(url);
    if (asked == requested_.end() || !succeeded)
        return;
    // The callback carries no size, so the one noted when the picture was requested is used.
    const wxImage picture = IMClient::Instance()->GetImage(url, asked->second, asked->second);
    if (picture.IsOk())
        view_.ReplaceBitmaps(url, wxBitmap(picture), wxBitmap(picture));
}

// Mobile 111 with telephone 222 ends in 111,222 inside full-width brackets; without a telephone
// only 111 stands there.
wxString ChatCards::ReceiverText(const HttpResultQueryOrderInfo& order)
{
    wxString text = wxString::FromUTF8("收货人：") + order.GetOrderReceiverName() + wxString::FromUTF8("（") + order.GetOrderReceiverMobile();
    if (!order.GetOrderReceiverTel().empty())
        text += "," + order.GetOrderReceiverTel();
    return text + wxString::FromUTF8("）");
}

// Each text becomes a part of its own, since colour is set per part: this lets a price be red
// beside a label in the default colour.
std::shared_ptr<IMessageItemTableTr> ChatCards::Line(const std::vector<std::pair<wxString, bool>>& texts)
{
    auto cell = view_.CreateTd();
    for (const auto& [text, red] : texts)
    {
        auto part = view_.CreateText(text, false);
        if (red)
            part->SetColor(*wxRED);
        cell->AppendText(part);
    }
    auto row = view_.CreateTr();
    row->AppendTd(cell);
    return row;
}

// Needs at least one product, because front() on an empty list is undefined; OnOrderInfo checks
// this before calling.
std::shared_ptr<IMessageItemTablePart> ChatCards::OrderTable(const HttpResultQueryOrderInfo& order)
{
    const std::vector<OrderProduct> items = order.GetOrderProducts();
    const OrderProduct& first = items.front();
    // Sums quantities rather than lines: two products with counts 2 and 3 show as 5.
    const int count = std::accumulate(items.begin(), items.end(), 0,
                                      [](int sum, const OrderProduct& item) { return sum + item.count; });

    auto name = view_.CreateTd();
    name->SetAutoWidth(true);
    name->AppendWebAddress(view_.CreateWebAddress(first.productName, first.productUrl, true));
    auto total = view_.CreateTd();
    total->SetWidth(CardCountWidth);
    total->AppendText(view_.CreateText(wxString::FromUTF8("等共 "), false));
    auto number = view_.CreateText(wxString::Format("%d", count), false);
    number->SetColor(*wxRED);
    total->AppendText(number);
    total->AppendText(view_.CreateText(wxString::FromUTF8(" 件商品"), false));
    auto headline = view_.CreateTr();
    headline->AppendTd(name);
    headline->AppendTd(total);

    // The card is a table within a table: the outer row holds the picture cell and a text cell,
    // and the text cell holds these detail rows, so they stack beside the picture.
    auto details = view_.CreateTable();
    details->AppendTr(headline);
    details->AppendTr(Line({{wxString::FromUTF8("合计：") + order.GetOrderTotalInfo1() + wxString::FromUTF8(" （") +
                                 order.GetOrderTotalInfo2() + wxString::FromUTF8("）"),
                             false}}));
    details->AppendTr(Line({{ReceiverText(order), false}}));
    details->AppendTr(Line({{wxString::FromUTF8("收货地址：") + order.GetOrderReceiverAddress(), false}}));

    auto picture = view_.CreateTd();
    picture->SetWidth(OrderPictureSize);
    picture->AppendBitmap(Picture(first.imageUrl, OrderPictureSize, OrderPlaceholder));
    auto text = view_.CreateTd();
    text->AppendTable(details);
    auto row = view_.CreateTr();
    row->AppendTd(picture);
    row->AppendTd(text);
    auto card = view_.CreateTable();
    card->AppendTr(row);
    return card;
}

void ChatCards::OnOrderInfo(IMsg& answer, const wxString& buyerJid)
{
    // The cast gives null for a missing result as well as for one of another type, so both end
    // here without a card.
    auto* order = dynamic_cast<HttpResultQueryOrderInfo*>(answer.GetMsgResult());
    if (!order || answer.GetParam("userJid") != buyerJid || order->GetOrderProducts().empty())
        return;
    long item = -1;
    // A failed conversion may still have stored the leading digits of the text, so the id is put
    // back to -1 explicitly.
    if (!answer.GetParam("msgItemId").ToLong(&item))
        item = -1;
    view_.AppendTable(item, OrderTable(*order));
    // Has to name the same placeholder that OrderTable passes to Picture for this url; change the
    // two together.
    view_.SetReplaceBitmapSizeType(order->GetOrderProducts().front().imageUrl, int(OrderPlaceholder));
    view_.ScrollToBottom();
}

// The UUID ties the answer to one message's table, so two messages showing the same product are
// each filled by their own answer.
void ChatCards::OnProductInfo(IMsg& answer, const wxString& buyerJid, const Placeholders& placeholders)
{
    auto* product = dynamic_cast<HttpResultQueryProductInfo*>(answer.GetMsgResult());
    // The key is spelled userjid here, as ChatComplexParts::AskProduct sends it, but userJid in
    // the order answer.
    if (!product || answer.GetParam("userjid") != buyerJid)
        return;
    const auto placeholder = placeholders.find(answer.GetParam("UUID"));
    if (placeholder == placeholders.end())
        return;

    // The row goes straight into the table part and not through the view, so the view is told to
    // measure again before it scrolls to the new bottom.
    placeholder->second->AppendTr(ProductRow(*product));
    view_.SetReplaceBitmapSizeType(product->GetProductImageUrl(), int(ProductPlaceholder));
    view_.ReCalculateSize();
    view_.ScrollToBottom();
}

std::shared_ptr<IMessageItemTableTr> ChatCards::ProductRow(const HttpResultQueryProductInfo& product)
{
    auto details = view_.CreateTable();
    details->AppendTr(Line({{product.GetProductTitel(), false}}));
    details->AppendTr(Line({{wxString::FromUTF8("现价："), false}, {product.GetProductCurPrice(), true}}));
    // A product sold at one price has no regular price: an empty row would read as a missing one.
    if (!product.GetProductOrgPrice().empty())
        details->AppendTr(Line({{wxString::FromUTF8("原价：") + product.GetProductOrgPrice(), false}}));
    details->AppendTr(Line({{wxString::FromUTF8("运费：") + product.GetProductPost() + "\n", false}}));
    auto picture = view_.CreateTd();
    picture->SetWidth(ProductPictureSize);
    picture->AppendBitmap(Picture(product.GetProductImageUrl(), ProductPictureSize, ProductPlaceholder));
    auto text = view_.CreateTd();
    text->AppendTable(details);
    auto row = view_.CreateTr();
    row->AppendTd(picture);
    row->AppendTd(text);
    return row;
}
