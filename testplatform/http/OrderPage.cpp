/*
 * Serves a fixed page of two orders and the endpoint its script reports to. The client waits for
 * the load signal and calls viewModel.startLoading, which shows the orders and reports the
 * arguments; the buttons then raise signals of their own through the title. Signalling and
 * reporting come from the notice pages, so the counter and the field names work the same way here.
 */
#include "OrderPage.h"

#include "NoticePages.h"

namespace
{
// The orders stay hidden until startLoading runs.
const char* const OrderPageStyle = R"CSS(
html, body { margin: 0; padding: 0; background: #ffffff; color: #333333; font-size: 13px;
  font-family: "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; }
#waiting { padding: 30px; text-align: center; color: #999999; }
#orders { display: none; }
.order { padding: 10px 12px; border-bottom: 1px solid #f0f0f0; line-height: 20px; }
.order .number { color: #999999; font-size: 12px; }
.order .goods { margin: 2px 0; }
.order .sum { color: #c41412; font-weight: bold; }
.order .state { float: right; color: #e08a00; }
.order button { margin-top: 4px; margin-right: 6px; padding: 1px 10px; border: 1px solid #c41412;
  background: #ffffff; color: #c41412; border-radius: 3px; font-size: 12px; }
)CSS";

// The orders are written out here and do not come from the data set. A button passes its order's
// number as a string, which must match the number shown beside it.
const char* const OrderPageBody = R"HTML(
<div id="waiting">正在查询订单…</div>
<div id="orders">
  <div class="order"><span class="state">待发货</span><div class="number">订单号 20261208001</div>
    <div class="goods">加厚羽绒服 黑色 XL × 1</div><div>实付 <span class="sum">¥399.00</span>（含运费 ¥0.00）</div>
    <button onclick="sendOrder('20261208001')">发送订单</button><button onclick="copyOrder('20261208001')">复制订单号</button></div>
  <div class="order"><span class="state">已完成</span><div class="number">订单号 20261130017</div>
    <div class="goods">羊毛围巾 灰色 × 2</div><div>实付 <span class="sum">¥158.00</span>（含运费 ¥10.00）</div>
    <button onclick="sendOrder('20261130017')">发送订单</button><button onclick="copyOrder('20261130017')">复制订单号</button></div>
</div>
)HTML";

// The report path starts with "/" because the page lies below "win/v0/": a relative "order-init"
// would be looked up there and miss the handler. The empty callback means that no signal follows
// the report. CopyOrder already carries a "?", so its counter is added as "&n=", as in
// "CopyOrder?OrderId=20261130017&n=3".
const char* const OrderPageScript = R"JS(
var started = [];
var viewModel = {
  startLoading: function (peer, merchant, token, cookie) {
    started.push([peer, merchant, token, cookie]);
    document.getElementById("waiting").style.display = "none";
    document.getElementById("orders").style.display = "block";
    report("/order-init", arguments, function () {});
  }
};
function sendOrder(id) {
  signal("SendOrder?OrderId=" + id + "&OrderUrl=https://shop.korvex.test/order?id=" + id + "&from=im");
}
function copyOrder(id) { signal("CopyOrder?OrderId=" + id); }
window.addEventListener("load", function () { signal("OrderPageLoaded"); });
)JS";
}

CannedReply OrderPage::Page()
{
    // The shared functions go into the same script element as the page's script, which calls
    // signal and report by name.
    const std::string page = "<!doctype html><html><head><meta charset='utf-8'><title>orders</title><style>" +
                             std::string(OrderPageStyle) + "</style><script>" + NoticePages::SignalScript() +
                             OrderPageScript + "</script></head><body>" + OrderPageBody + "</body></html>";
    return CannedReply::Raw(200, page, "text/html; charset=utf-8");
}

void OrderPage::Install(HttpTestServer& imServer)
{
    // Path and InitReport have no leading slash, as handler names on this server are given, while
    // the script asks for "/order-init".
    imServer.SetDefaultHandler(Path, [](const RecordedRequest&) { return Page(); });
    imServer.SetDefaultHandler(InitReport,
                               [](const RecordedRequest&) { return CannedReply::Raw(204, std::string(), "text/plain"); });
}
