/*
 * Holds what is known of one buyer's orders: the list of orders, and separately a map from state
 * number to order count. The two are filled independently, so adding an order or changing its
 * state leaves the counts as they were, and a count may cover orders that are not in the list.
 * Getters hand out copies, so an order must be complete before it is added; later changes to the
 * caller's object do not reach the list. Nothing here locks or validates.
 */
#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

// A buyer's orders with their states, and how many orders the buyer has in each state.
class ServiceOrderInfo
{
public:
    class OrderInfo
    {
    public:
        void SetId(const wxString& id) { id_ = id; }
        wxString GetId() const { return id_; }

        void SetState(int state) { state_ = state; }
        int GetState() const { return state_; }
        wxString GetStateAsString() const;

        void SetLogisticNo(const wxString& logisticNo) { logisticNo_ = logisticNo; }
        wxString GetLogisticNo() const { return logisticNo_; }

        void SetLogisticName(const wxString& logisticName) { logisticName_ = logisticName; }
        wxString GetLogisticName() const { return logisticName_; }

        void SetAmount(const wxString& amount) { amount_ = amount; }
        wxString GetAmount() const { return amount_; }

        void SetCoupons(const wxString& coupons) { coupons_ = coupons; }
        wxString GetCoupons() const { return coupons_; }

        void SetProductImageUrl(const wxString& url) { productImageUrl_ = url; }
        wxString GetProductImageUrl() const { return productImageUrl_; }

        void SetProductCount(int productCount) { productCount_ = productCount; }
        int GetProductCount() const { return productCount_; }

        // Taken by value and moved in, so a caller passing a temporary pays for no copy of the
        // list.
        void SetProductNames(std::vector<wxString> productNames) { productNames_ = std::move(productNames); }
        std::vector<wxString> GetProductNames() const { return productNames_; }

    private:
        wxString id_;
        // 0 until set; it has no display text of its own, so GetStateAsString answers "未知" for it.
        int state_ = 0;
        wxString logisticNo_;
        wxString logisticName_;
        wxString amount_;
        wxString coupons_;
        wxString productImageUrl_;
        int productCount_ = 0;
        std::vector<wxString> productNames_;
    };

    // Display text of an order state; "未知" for a state the client does not know.
    static wxString GetStateAsString(int state);

    void SetOk(bool ok) { ok_ = ok; }
    bool IsOk() const { return ok_; }

    void SetUserJid(const wxString& userJid) { userJid_ = userJid; }
    wxString GetUserJid() const { return userJid_; }

    void AddOrderInfo(OrderInfo orderInfo) { orderInfos_.push_back(std::move(orderInfo)); }
    // Answers a copy of the whole list in the order of adding; changing an order in it does not
    // change the one stored here.
    std::vector<OrderInfo> GetOrderInfos() const { return orderInfos_; }

    // Replaces every count with those of the given map.
    void SetStateCountMap(std::map<int, int> stateCounts) { stateCounts_ = std::move(stateCounts); }
    // 0 for a state without a count.
    int GetStateCount(int state) const;

private:
    bool ok_ = false;
    wxString userJid_;
    std::vector<OrderInfo> orderInfos_;
    // Keyed by the same state numbers as OrderInfo's state, for example {2: 3} for three orders in
    // state 2.
    std::map<int, int> stateCounts_;
};
