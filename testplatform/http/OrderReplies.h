#pragma once

#include <string>

#include "CannedReply.h"
#include "FileServer.h"
#include "HttpTestServer.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The IM server's order and product cards, answered from the data set: an order by its id,
// a product by either id of a product link, and what a served buyer's conversation is about
// (an order's lines, else one product, else null). Unknown orders and products get the
// server's error code 404. Product pictures are small PNGs on the file server.
class OrderReplies
{
public:
    // `data` must outlive the server; the pictures are added to `fileServer`.
    static void Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data);

    static CannedReply OrderInfo(const TestDataSet& data, const RecordedRequest& request, const std::string& pictures);
    static CannedReply ProductByLinkId(const TestDataSet& data, const RecordedRequest& request, const char* idField,
                                       const std::string& pictures);
    static CannedReply ServedProducts(const TestDataSet& data, const RecordedRequest& request,
                                      const std::string& pictures);

    // `pictures` is the address that picture paths are below.
    static web::json::value ProductCard(const TestProduct& product, const std::string& pictures);

private:
    static web::json::value OrderLine(const TestProduct& product, int count, const std::string& pictures);
};
