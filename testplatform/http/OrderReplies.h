#pragma once

#include "CannedReply.h"
#include "HttpTestServer.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The IM server's order and product cards, answered from the data set: an order by its id,
// a product by either id of a product link, and what a served buyer's conversation is about
// (an order's lines, else one product, else null). Unknown orders and products get the
// server's error code 404.
class OrderReplies
{
public:
    // `data` must outlive the server.
    static void Install(HttpTestServer& imServer, const TestDataSet& data);

    static CannedReply OrderInfo(const TestDataSet& data, const RecordedRequest& request);
    static CannedReply ProductByLinkId(const TestDataSet& data, const RecordedRequest& request, const char* idField);
    static CannedReply ServedProducts(const TestDataSet& data, const RecordedRequest& request);

    static web::json::value ProductCard(const TestProduct& product);

private:
    static web::json::value OrderLine(const TestProduct& product, int count);
};
