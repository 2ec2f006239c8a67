#pragma once

#include "IMsgResult.h"

// The card of one product a buyer sent a link to. Prices come as texts and are stored
// ready to show, with the currency sign in front of any that is not empty.
class HttpResultQueryProductInfo : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    wxString GetProductImageUrl() const { return imageUrl_; }
    wxString GetProductImageOriginUrl() const { return imageOriginUrl_; }
    // Spelled as the server spells its key.
    wxString GetProductTitel() const { return title_; }
    wxString GetProductCurPrice() const { return currentPrice_; }
    wxString GetProductOrgPrice() const { return originalPrice_; }
    wxString GetProductPost() const { return postage_; }

    static wxString WithCurrencySign(const wxString& price);

private:
    wxString imageUrl_;
    wxString imageOriginUrl_;
    wxString title_;
    wxString currentPrice_;
    wxString originalPrice_;
    wxString postage_;
};
