/*
 * Parses an order strictly in its shape and leniently in its texts: the reply, the "orderProducts"
 * array and its elements must have the right JSON kind or parsing throws, while a missing text
 * stays empty.
 */
#include "protocol/HttpResultQueryOrderInfo.h"

#include "protocol/ReplyJson.h"

void HttpResultQueryOrderInfo::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& order = ReplyJson::Object(value);
    for (const web::json::value& element : ReplyJson::Array(order, "orderProducts"))
        products_.push_back(ReadProduct(ReplyJson::Element(element)));
    // The products are read first, so a failure there leaves the amounts and the receiver
    // untouched.
    amount_ = ReplyJson::Text(order, "orderAmount");
    postage_ = ReplyJson::Text(order, "orderPostage");
    receiverName_ = ReplyJson::Text(order, "orderReceiverName");
    receiverMobile_ = ReplyJson::Text(order, "orderReceiverMobile");
    receiverTel_ = ReplyJson::Text(order, "orderReceiverTel");
    receiverAddress_ = ReplyJson::Text(order, "orderReceiverAddress");
    totalInfo1_ = ReplyJson::Text(order, "orderTotalInfo1");
    totalInfo2_ = ReplyJson::Text(order, "orderTotalInfo2");
}

OrderProduct HttpResultQueryOrderInfo::ReadProduct(const web::json::object& entry)
{
    OrderProduct product;
    product.productId = ReplyJson::Text(entry, "productId");
    product.productName = ReplyJson::Text(entry, "productName");
    product.currentPrice = ReplyJson::Text(entry, "productCurPrice");
    // The count falls back to 0 when missing; the price beside it stays a text as sent.
    product.count = ReplyJson::Integer(entry, "productCount");
    product.imageUrl = ReplyJson::Text(entry, "productImageUrl");
    product.productUrl = ReplyJson::Text(entry, "productUrl");
    return product;
}
