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
    // The answer never arrived or could not be taken (too long, nested too deep): the page
    // says so instead of standing empty.
    void SetLoadFailed(bool failed) { loadFailed_ = failed; }
    bool LoadFailed() const { return loadFailed_; }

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
    bool loadFailed_ = false;
    wxString userJid_;
    wxString orderId_;
    std::vector<ServiceProductInfo> products_;
};
