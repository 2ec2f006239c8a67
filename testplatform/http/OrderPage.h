#pragma once

#include <string>

#include "CannedReply.h"
#include "HttpTestServer.h"

// The IM server's order page of the chat window ("win/v0/order-pages.html"). Once loaded it
// sets its title to "ImProtocol:OrderPageLoaded" (with a counter, as every signal); when the
// client calls `viewModel.startLoading(peer, merchant, token, cookie)` it reports the
// arguments as a request the server records ("order-init", fields a0..a3) and lists the
// buyer's orders, each with buttons that send "SendOrder" and "CopyOrder" titles.
class OrderPage
{
public:
    static constexpr const char* Path = "win/v0/order-pages.html";
    static constexpr const char* InitReport = "order-init";

    static CannedReply Page();
    static void Install(HttpTestServer& imServer);
};
