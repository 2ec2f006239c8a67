#pragma once

#include "IMsgResult.h"
#include "ServiceProductsInfo.h"

// The products a buyer's conversation is about: the lines of an order when the server names
// one, else the one product the reply itself describes. Null means none: not ok.
class ServiceGetProductsInfoResult : public IMsgResult
{
public:
    explicit ServiceGetProductsInfoResult(const wxString& servedJid);

    void ParseInternalResult(const web::json::value& value) override;

    ServiceProductsInfo GetProductsInfo() const { return info_; }

private:
    void ReadOrder(const web::json::object& order, const wxString& orderId);
    static ServiceProductInfo ReadProduct(const web::json::value& value);

    ServiceProductsInfo info_;
};
