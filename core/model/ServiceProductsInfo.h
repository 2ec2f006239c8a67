#pragma once

#include <vector>

#include <wx/string.h>

#include "ServiceProductInfo.h"

// The products of one order or product link.
class ServiceProductsInfo
{
public:
    void SetOk(bool ok) { ok_ = ok; }
    bool IsOk() const { return ok_; }

    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetUserJid() const { return userJid_; }

    void SetOrderId(const wxString& orderId) { orderId_ = orderId; }
    wxString GetOrderId() const { return orderId_; }

    void AddProduct(const ServiceProductInfo& product) { products_.push_back(product); }
    std::vector<ServiceProductInfo> GetProducts() const { return products_; }
    // The first product; an empty one when there is none.
    ServiceProductInfo GetProduct() const { return products_.empty() ? ServiceProductInfo() : products_.front(); }
    bool HasProducts() const { return !products_.empty(); }

private:
    bool ok_ = false;
    wxString userJid_;
    wxString orderId_;
    std::vector<ServiceProductInfo> products_;
};
