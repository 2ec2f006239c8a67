/*
 * Carries one product's page data from whoever fills it to whoever shows it, with no checks,
 * conversions or locking. Prices and discount are kept as text and are not computed from one
 * another, so a change to one leaves the others alone. A fresh object has empty texts and lists,
 * which is also what ServiceProductsInfo::GetProduct answers when it has no product.
 */
#pragma once

#include <vector>

#include <wx/string.h>

// One product that a conversation is about, as the product page shows it.
class ServiceProductInfo
{
public:
    void SetProductUrl(const wxString& url) { productUrl_ = url; }
    wxString GetProductUrl() const { return productUrl_; }

    void SetProductImageUrl(const wxString& url) { productImageUrl_ = url; }
    wxString GetProductImageUrl() const { return productImageUrl_; }

    // Stored apart from the product image URL; setting one neither fills nor clears the other.
    void SetProductImageOriginalUrl(const wxString& url) { productImageOriginalUrl_ = url; }
    wxString GetProductImageOriginalUrl() const { return productImageOriginalUrl_; }

    void SetProductTitle(const wxString& title) { productTitle_ = title; }
    wxString GetProductTitle() const { return productTitle_; }

    void SetProductCurrentPrice(const wxString& price) { productCurrentPrice_ = price; }
    wxString GetProductCurrentPrice() const { return productCurrentPrice_; }

    void SetProductPrice(const wxString& price) { productPrice_ = price; }
    wxString GetProductPrice() const { return productPrice_; }

    void SetProductDiscount(const wxString& discount) { productDiscount_ = discount; }
    wxString GetProductDiscount() const { return productDiscount_; }

    // QQ numbers of the pre-sale and the after-sale service.
    void SetPreSaleQqNumbers(std::vector<wxString> numbers) { preSaleQqNumbers_ = std::move(numbers); }
    // A copy in the order given; duplicates are kept, and the list is empty when none were set.
    std::vector<wxString> GetPreSaleQqNumbers() const { return preSaleQqNumbers_; }

    void SetPostSaleQqNumbers(std::vector<wxString> numbers) { postSaleQqNumbers_ = std::move(numbers); }
    std::vector<wxString> GetPostSaleQqNumbers() const { return postSaleQqNumbers_; }

private:
    wxString productUrl_;
    wxString productImageUrl_;
    wxString productImageOriginalUrl_;
    wxString productTitle_;
    wxString productCurrentPrice_;
    wxString productPrice_;
    wxString productDiscount_;
    std::vector<wxString> preSaleQqNumbers_;
    // Kept apart from the pre-sale list, so a number serving both purposes has to stand in both.
    std::vector<wxString> postSaleQqNumbers_;
};
