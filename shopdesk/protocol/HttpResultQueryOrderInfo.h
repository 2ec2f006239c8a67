/*
 * Holds what ParseInternalResult took from the reply and hands it out by value, so a caller's
 * changes never reach the stored order. Before a parse the getters return empty texts and an empty
 * list.
 */
#pragma once

#include <vector>

#include "IMsgResult.h"
#include "protocol/OrderProduct.h"

// The order card of one order: its lines, amounts and receiver.
class HttpResultQueryOrderInfo : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    // Copies the whole list; begin() and end() taken from two separate calls belong to different
    // vectors.
    std::vector<OrderProduct> GetOrderProducts() const { return products_; }
    wxString GetOrderAmount() const { return amount_; }
    wxString GetOrderPostage() const { return postage_; }
    wxString GetOrderReceiverName() const { return receiverName_; }
    wxString GetOrderReceiverMobile() const { return receiverMobile_; }
    wxString GetOrderReceiverTel() const { return receiverTel_; }
    wxString GetOrderReceiverAddress() const { return receiverAddress_; }
    wxString GetOrderTotalInfo1() const { return totalInfo1_; }
    wxString GetOrderTotalInfo2() const { return totalInfo2_; }

private:
    static OrderProduct ReadProduct(const web::json::object& entry);

    // Parsing appends here without clearing, so an object takes one reply.
    std::vector<OrderProduct> products_;
    wxString amount_;
    wxString postage_;
    wxString receiverName_;
    wxString receiverMobile_;
    wxString receiverTel_;
    wxString receiverAddress_;
    wxString totalInfo1_;
    wxString totalInfo2_;
};
