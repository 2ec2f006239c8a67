/*
 * Answers order and product queries of the IM server by searching the data set and turning what it
 * finds into JSON cards. Install first puts a picture on the file server for the products' local
 * picture paths, then registers the handlers with the file server's address, which the cards put
 * in front of those paths. The handlers refer to the data set itself and hold a copy of the
 * address. Nothing here changes the data.
 */
#include "OrderReplies.h"

#include "CaptchaPicture.h"

namespace
{
using web::json::value;

// The code inside the reply envelope for an order or product that is not in the data set.
const int OrderUnknown = 404;

// Only a path starting with "/" gets the address in front; its own slash is the separator. An
// empty url stays empty, so the card shows no picture rather than the bare address, and a full url
// passes unchanged.
std::string OrderPicture(const std::string& url, const std::string& pictures)
{
    return !url.empty() && url.front() == '/' ? pictures + url : url;
}
}

void OrderReplies::Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data)
{
    for (const TestProduct& product : data.products)
    {
        // The same test as in OrderPicture: a path that gets the file server's address must have a
        // file there. The empty check has to come first, since front() needs at least one
        // character.
        for (const std::string& picture : {product.imageUrl, product.imageOriginUrl})
        {
            if (!picture.empty() && picture.front() == '/')
                fileServer.AddFile(picture, CaptchaPicture::Png());
        }
    }
    // Read once and copied into the handlers, so the file server must have its final address
    // before Install is called.
    const std::string pictures = fileServer.GetAddress();
    imServer.SetDefaultHandler("im/seller/getBuyerSimpleOrderInfo", [&data, pictures](const RecordedRequest& request) {
        return OrderInfo(data, request, pictures);
    });
    // This handler and the next differ only in the request field that holds the id; the search
    // compares it with both ids of a product.
    imServer.SetDefaultHandler("im/infoforwaiter/getProductInfoByKxid", [&data, pictures](const RecordedRequest& request) {
        return ProductByLinkId(data, request, "kxid", pictures);
    });
    imServer.SetDefaultHandler("im/infoforwaiter/getProductInfoByDealId", [&data, pictures](const RecordedRequest& request) {
        return ProductByLinkId(data, request, "dealId", pictures);
    });
    imServer.SetDefaultHandler("im/seller/getProductInfo", [&data, pictures](const RecordedRequest& request) {
        return ServedProducts(data, request, pictures);
    });
}

CannedReply OrderReplies::OrderInfo(const TestDataSet& data, const RecordedRequest& request,
                                    const std::string& pictures)
{
    const TestOrder* order = data.FindOrder(request.Field("orderId"));
    if (order == nullptr)
        return CannedReply::Envelope(OrderUnknown, value::object(), "订单不存在");
    value lines = value::array();
    // Counts pieces, not lines: two lines with counts 2 and 1 give "共3件商品".
    int pieces = 0;
    for (const auto& [productId, count] : order->lines)
    {
        // A line whose product is not in the data set gets no entry, but its count still goes into
        // the total. Writing at index size() makes the JSON array one longer, which is how entries
        // are appended here.
        if (const TestProduct* product = data.FindProduct(productId))
            lines[lines.size()] = OrderLine(*product, count, pictures);
        pieces += count;
    }
    value card = value::object();
    card["orderProducts"] = lines;
    card["orderAmount"] = value::string(order->amount);
    card["orderPostage"] = value::string(order->postage);
    card["orderReceiverName"] = value::string(order->receiverName);
    card["orderReceiverMobile"] = value::string(order->receiverMobile);
    card["orderReceiverTel"] = value::string(order->receiverTel);
    card["orderReceiverAddress"] = value::string(order->receiverAddress);
    card["orderTotalInfo1"] = value::string("共" + std::to_string(pieces) + "件商品");
    card["orderTotalInfo2"] = value::string("实付：" + order->amount);
    return CannedReply::Envelope(200, card);
}

CannedReply OrderReplies::ProductByLinkId(const TestDataSet& data, const RecordedRequest& request,
                                          const char* idField, const std::string& pictures)
{
    // The first product in data set order that matches is the answer.
    const std::string id = request.Field(idField);
    for (const TestProduct& product : data.products)
    {
        // Without the empty check, a request with no id would match a product that has no kxid or
        // dealId.
        if (!id.empty() && (product.kxid == id || product.dealId == id))
            return CannedReply::Envelope(200, ProductCard(product, pictures));
    }
    return CannedReply::Envelope(OrderUnknown, value::object(), "商品不存在");
}

// The reply has three shapes, so a reader must look before using it: an object with "orderId" and
// "productInfos", a bare product card, or null.
CannedReply OrderReplies::ServedProducts(const TestDataSet& data, const RecordedRequest& request,
                                         const std::string& pictures)
{
    const std::string buyer = request.Field("servedJid");
    for (const TestServedBuyer& served : data.servedBuyers)
    {
        if (served.buyerJid != buyer)
            continue;
        // The order wins over the product when the entry names both. An order that is found is
        // answered even if none of its products are, with an empty "productInfos".
        if (const TestOrder* order = data.FindOrder(served.orderId))
        {
            value products = value::array();
            for (const auto& line : order->lines)
            {
                if (const TestProduct* product = data.FindProduct(line.first))
                    products[products.size()] = ProductCard(*product, pictures);
            }
            value reply = value::object();
            reply["orderId"] = value::string(order->orderId);
            reply["productInfos"] = products;
            return CannedReply::Envelope(200, reply);
        }
        // If neither the order nor the product is found, the search goes on to a later entry of
        // the same buyer.
        if (const TestProduct* product = data.FindProduct(served.productId))
            return CannedReply::Envelope(200, ProductCard(*product, pictures));
    }
    // A buyer without a known order or product is a normal case, so the code is 200 and not
    // OrderUnknown.
    return CannedReply::Envelope(200, value::null());
}

// Prices, discount and postage are passed on as the strings the data set holds, with no
// reformatting.
web::json::value OrderReplies::ProductCard(const TestProduct& product, const std::string& pictures)
{
    value card = value::object();
    card["productUrl"] = value::string(product.url);
    card["productImageUrl"] = value::string(OrderPicture(product.imageUrl, pictures));
    card["productImageOriginUrl"] = value::string(OrderPicture(product.imageOriginUrl, pictures));
    // Spelled as the platform spells it.
    card["productTitel"] = value::string(product.title);
    card["productCurPrice"] = value::string(product.currentPrice);
    card["productOrgPrice"] = value::string(product.originalPrice);
    card["productDisCount"] = value::string(product.discount);
    card["productPost"] = value::string(product.postage);
    card["sellerPreQq"] = value::string(product.preSaleQq);
    card["sellerAfterQq"] = value::string(product.afterSaleQq);
    return card;
}

// Differs from ProductCard in its keys: the title is "productName" here, and the count is a JSON
// number while the price stays a string.
web::json::value OrderReplies::OrderLine(const TestProduct& product, int count, const std::string& pictures)
{
    value line = value::object();
    line["productId"] = value::string(product.productId);
    line["productName"] = value::string(product.title);
    line["productCurPrice"] = value::string(product.currentPrice);
    line["productCount"] = value::number(count);
    line["productImageUrl"] = value::string(OrderPicture(product.imageUrl, pictures));
    line["productUrl"] = value::string(product.url);
    return line;
}
