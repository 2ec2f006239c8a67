/*
 * Copies a product's texts from the reply and puts the currency sign before the two prices,
 * whereas the postage is stored as sent.
 */
#include "protocol/HttpResultQueryProductInfo.h"

#include "protocol/ReplyJson.h"

void HttpResultQueryProductInfo::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& product = ReplyJson::Object(value);
    imageUrl_ = ReplyJson::Text(product, "productImageUrl");
    imageOriginUrl_ = ReplyJson::Text(product, "productImageOriginUrl");
    title_ = ReplyJson::Text(product, "productTitel");
    currentPrice_ = WithCurrencySign(ReplyJson::Text(product, "productCurPrice"));
    originalPrice_ = WithCurrencySign(ReplyJson::Text(product, "productOrgPrice"));
    postage_ = ReplyJson::Text(product, "productPost");
}

wxString HttpResultQueryProductInfo::WithCurrencySign(const wxString& price)
{
    // "12.50" becomes "¥12.50"; an empty price stays empty, so a missing one does not show as a
    // lone sign.
    return price.empty() ? price : wxString::FromUTF8("¥") + price;
}
