#pragma once

#include <string>
#include <utility>
#include <vector>

// One product of the platform's shops, as product cards and order lines show it.
struct TestProduct
{
    std::string productId;
    // The two ids a product link may carry.
    std::string kxid;
    std::string dealId;
    std::string title;
    std::string currentPrice;
    std::string originalPrice;
    std::string postage;
    std::string discount;
    // Paths below the file server, which serves the pictures; full addresses stay as they are.
    std::string imageUrl;
    std::string imageOriginUrl;
    std::string url;
    // Contact numbers of the pre-sale and after-sale service, joined by ",".
    std::string preSaleQq;
    std::string afterSaleQq;
};

// One order of a buyer: (product id, count) lines, amounts and receiver.
struct TestOrder
{
    std::string orderId;
    std::string buyerJid;
    std::vector<std::pair<std::string, int>> lines;
    std::string amount;
    std::string postage;
    std::string receiverName;
    std::string receiverMobile;
    std::string receiverTel;
    std::string receiverAddress;
};

// A buyer a merchant serves or served: the record of the customer page.
struct TestServedBuyer
{
    std::string sellerJid;
    std::string buyerJid;
    // The platform's numeric user id of the buyer.
    std::string userId;
    std::string phone;
    std::string lastServerNick;
    std::string loginLink;
    std::string device;
    std::string lastServerTimeDesc;
    int isRedLastServerTime = 0;
    // What the conversation is about: an order, else one product, else nothing.
    std::string orderId;
    std::string productId;
    bool serving = true;
};

// A shop of the platform and the merchant account its buyers are allocated to.
struct TestShop
{
    std::string shopId;
    std::string sellerJid;
};
