/*
 * Builds two HTML pages as strings and registers them on the IM server, together with the
 * endpoints their scripts report to. A page raises a first signal when it has loaded, by changing
 * its title. When the client then calls the page's init function, the script sends the arguments
 * as a GET request and raises the outcome that was written into the script when the page was
 * built. Both pages share one script and one base style, which NoticePage joins with their own
 * parts.
 */
#include "NoticePages.h"

namespace
{
// Signalling and reporting shared by both pages.
const char* const NoticePageProtocol = R"JS(
var signals = 0;
function signal(command) {
  if (!command) return;
  signals += 1;
  document.title = "ImProtocol:" + command + (command.indexOf("?") < 0 ? "?" : "&") + "n=" + signals;
}
// Several outcomes ("a|b") come one after the other, each a title of its own.
function signalAll(outcomes) {
  outcomes.split("|").forEach(function (command, i) {
    setTimeout(function () { signal(command); }, 60 * i);
  });
}
function report(path, args, then) {
  var query = [];
  for (var i = 0; i < args.length; ++i)
    query.push("a" + i + "=" + encodeURIComponent(String(args[i])));
  var request = new XMLHttpRequest();
  request.open("GET", path + "?" + query.join("&"));
  request.onloadend = then;
  request.send();
}
)JS";

// Goes in front of a page's own style, so a page rule of equal weight overrides the one here.
const char* const NoticePageStyle = R"CSS(
html, body { margin: 0; padding: 0; background: #ffffff; color: #333333;
  font-family: "Noto Sans CJK SC", "WenQuanYi Micro Hei", sans-serif; }
a { color: #1a6fc9; text-decoration: none; }
)CSS";

// Turns text into a double-quoted JavaScript literal for use inside a script element: a"b becomes
// "a\"b".
std::string JsString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        // The backslash is escaped as well as the quote, or a text ending in one would swallow the
        // closing quote.
        if (c == '"' || c == '\\')
            quoted += '\\';
        // A literal "</script>" would end the script element even inside a string. Written as
        // \x3c, the character reaches the script unchanged but the HTML parser does not see a tag.
        if (c == '<')
            quoted += "\\x3c";
        else
            quoted += c;
    }
    return quoted + "\"";
}

// The script stands in the head, before the body exists, so page scripts may touch elements only
// from init or a load handler. The shared functions and the page's script sit in one script
// element.
std::string NoticePage(const std::string& style, const std::string& script, const std::string& body)
{
    return "<!doctype html><html><head><meta charset='utf-8'><title>notice</title><style>" +
           std::string(NoticePageStyle) + style + "</style><script>" + NoticePageProtocol + script +
           "</script></head><body>" + body + "</body></html>";
}

// The fixed heights and hidden overflow keep the tip free of scroll bars.
const char* const TipStyle = R"CSS(
html, body { overflow: hidden; }
#bar { height: 26px; line-height: 26px; background: #e03d3c; color: #ffffff; font-size: 13px;
  padding-left: 10px; position: relative; }
#close { position: absolute; right: 8px; top: 0; color: #ffffff; font-size: 15px; }
#headline { padding: 9px 12px 0 12px; font-size: 13px; line-height: 18px; }
#foot { display: flex; justify-content: space-between; padding: 5px 12px 0 12px; font-size: 12px; }
#number { color: #999999; }
)CSS";

// The close link raises TipLoadClose by itself, whatever the outcome is, and returns false so that
// the "#" link is not followed. The empty "notice" span is filled by init with the notice's id.
const char* const TipBody = R"HTML(
<div id="bar">平台通知<a id="close" href="#" onclick="signal('TipLoadClose'); return false;">×</a></div>
<div id="headline"><b>发货提醒：</b>您有订单已超过 24 小时未发货，请尽快处理，以免影响店铺评分。</div>
<div id="foot"><span id="number">编号 <span id="notice"></span></span><a id="more" href="https://im.korvex.test/notice" target="_blank">查看详情 &gt;</a></div>
)HTML";

// The list starts hidden and the loading text visible; init swaps the two, so the page shows
// whether the client has called it.
const char* const MessageCenterStyle = R"CSS(
#loading { padding: 40px; text-align: center; color: #999999; font-size: 13px; }
#list { display: none; }
#tabs { height: 34px; line-height: 34px; border-bottom: 1px solid #eeeeee; padding-left: 12px; font-size: 13px; }
#tabs span { margin-right: 22px; }
#tabs .on { color: #e03d3c; border-bottom: 2px solid #e03d3c; padding-bottom: 7px; }
.item { padding: 10px 14px; border-bottom: 1px solid #f2f2f2; font-size: 13px; line-height: 19px; }
.item .head { display: flex; justify-content: space-between; }
.item .kind { color: #e03d3c; font-weight: bold; }
.item .time { color: #999999; font-size: 12px; }
.item .text { color: #555555; margin-top: 2px; }
.unread .kind:before { content: "● "; }
)CSS";

const char* const MessageCenterBody = R"HTML(
<div id="loading">正在加载消息…</div>
<div id="list">
  <div id="tabs"><span class="on">全部消息</span><span>订单提醒</span><span>规则更新</span><span>违规处罚</span></div>
  <div class="item unread"><div class="head"><span class="kind">订单提醒</span><span class="time">今天 10:24</span></div>
    <div class="text">您有 2 笔订单超过 24 小时未发货，请尽快处理，以免影响店铺评分。</div></div>
  <div class="item unread"><div class="head"><span class="kind">规则更新</span><span class="time">昨天 16:05</span></div>
    <div class="text">《商家客服响应时效规范》将于 12 月 20 日起生效，请客服人员提前了解。</div></div>
  <div class="item"><div class="head"><span class="kind">违规处罚</span><span class="time">12-10 09:30</span></div>
    <div class="text">商品“加厚羽绒服”因描述不符被扣 2 分，可在 7 日内于商家后台申诉。</div></div>
  <div class="item"><div class="head"><span class="kind">平台活动</span><span class="time">12-08 14:12</span></div>
    <div class="text">年终大促报名已开启，报名截止至 12 月 18 日 24:00。</div></div>
</div>
)HTML";
} // namespace

CannedReply NoticePages::Tip(const std::string& outcome)
{
    // Loaded and then called with the default outcome, the page sets the titles
    // "ImProtocol:TipLoaded?n=1" and "ImProtocol:TipLoadSuccess?n=2". A command that already has a
    // "?" gets "&n=" instead. The outcome waits for onloadend, which also fires when the report
    // fails. An empty outcome splits into one empty command, which signal ignores.
    const std::string script =
        "var outcome = " + JsString(outcome) + ";"
        "var Tip = { init: function (token, jid, id) {"
        "  document.getElementById('notice').textContent = String(id);"
        "  report('tip-init', arguments, function () { signalAll(outcome); });"
        "} };"
        "window.addEventListener('load', function () { signal('TipLoaded'); });";
    return CannedReply::Raw(200, NoticePage(TipStyle, script, TipBody), "text/html; charset=utf-8");
}

CannedReply NoticePages::MessageCenter(const std::string& outcome, const std::string& extraBody)
{
    // The client passes the jid first here and the token first to the tip, so a0 and a1 of
    // "msg-init" are the other way round from "tip-init". The report takes `arguments`, so it
    // holds what was really passed, even beyond the named parameters.
    const std::string script =
        "var outcome = " + JsString(outcome) + ";"
        "var MsgCenter = { init: function (jid, token, page) {"
        "  document.getElementById('loading').style.display = 'none';"
        "  document.getElementById('list').style.display = 'block';"
        "  report('msg-init', arguments, function () { signalAll(outcome); });"
        "} };"
        "window.addEventListener('load', function () { signal('MsgCenterLoaded'); });";
    // The extra body follows the closed list element, so it is visible before init has run.
    return CannedReply::Raw(200, NoticePage(MessageCenterStyle, script, MessageCenterBody + extraBody),
                            "text/html; charset=utf-8");
}

std::string NoticePages::SignalScript()
{
    // Plain JavaScript without a script tag; the caller has to put it into one.
    return NoticePageProtocol;
}

void NoticePages::Install(HttpTestServer& imServer)
{
    // The page is built anew for a request, with its default outcome.
    imServer.SetDefaultHandler("tip.html", [](const RecordedRequest&) { return Tip(); });
    imServer.SetDefaultHandler("msg.html", [](const RecordedRequest&) { return MessageCenter(); });
    // The scripts wait only for the end of these requests and read no reply, so an empty 204 is
    // enough.
    for (const char* report : {"tip-init", "msg-init"})
        imServer.SetDefaultHandler(report, [](const RecordedRequest&) {
            return CannedReply::Raw(204, std::string(), "text/plain");
        });
}
