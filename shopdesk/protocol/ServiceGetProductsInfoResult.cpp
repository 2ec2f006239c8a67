/*
 * Builds the product record of a served buyer from one of two reply shapes. The constructor sets
 * the JID, so it is there even when the reply is null. ParseInternalResult then looks for
 * "orderId" and either hands over to ReadOrder or reads the reply itself as one product; both
 * paths use ReadProduct.
 */
#include "protocol/ServiceGetProductsInfoResult.h"

#include "protocol/ReplyJson.h"

ServiceGetProductsInfoResult::ServiceGetProductsInfoResult(const wxString& servedJid)
{
    info_.SetUserJid(servedJid);
}

void ServiceGetProductsInfoResult::ParseInternalResult(const web::json::value& value)
{
    if (value.is_null())
        return;
    const web::json::object& reply = ReplyJson::Object(value);
    wxString orderId;
    // The result of Parse alone picks the shape: an order id with two "productInfos" elements adds
    // two products, a reply without the id adds one.
    if (Parse(reply, "orderId", orderId))
        ReadOrder(reply, orderId);
    else
        info_.AddProduct(ReadProduct(value));
    // Set last, so a parse that throws never reaches it.
    info_.SetOk(true);
}

void ServiceGetProductsInfoResult::ReadOrder(const web::json::object& order, const wxString& orderId)
{
    info_.SetOrderId(orderId);
    web::json::value products;
    // An order without "productInfos" still ends up ok, with its id and no products.
    if (!Parse(order, "productInfos", products))
        return;
    for (const web::json::value& product : products.as_array())
        info_.AddProduct(ReadProduct(product));
}

ServiceProductInfo ServiceGetProductsInfoResult::ReadProduct(const web::json::value& value)
{
    ServiceProductInfo product;
    // A null element gives a default product rather than an exception.
    if (value.is_null())
        return product;
    const web::json::object& entry = ReplyJson::Object(value);
    wxString text;
    if (Parse(entry, "productUrl", text))
        product.SetProductUrl(text);
    if (Parse(entry, "productImageUrl", text))
        product.SetProductImageUrl(text);
    if (Parse(entry, "productImageOriginUrl", text))
        product.SetProductImageOriginalUrl(text);
    if (Parse(entry, "productTitel", text))
        product.SetProductTitle(text);
    if (Parse(entry, "productCurPrice", text))
        product.SetProductCurrentPrice(text);
    if (Parse(entry, "productOrgPrice", text))
        product.SetProductPrice(text);
    if (Parse(entry, "productDisCount", text))
        product.SetProductDiscount(text);
    // Set without a check, since a missing text splits into an empty list.
    product.SetPreSaleQqNumbers(ReplyJson::SplitAtCommas(ReplyJson::Text(entry, "sellerPreQq")));
    product.SetPostSaleQqNumbers(ReplyJson::SplitAtCommas(ReplyJson::Text(entry, "sellerAfterQq")));
    return product;
}
