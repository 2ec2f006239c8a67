/*
 * Installs default handlers that play a captcha and phone check without keeping any state per
 * user. Each verdict depends only on the fields of the request at hand, so a code can be checked
 * without one being sent first.
 */
#include "CaptchaReplies.h"

#include <atomic>

namespace
{
using web::json::value;

// Success and failure differ in the body's "status", 1 or 0, while HTTP stays 200; the error text
// is dropped on success.
CannedReply CaptchaVerdict(bool passed, const char* error)
{
    value reply = value::object();
    reply["status"] = value::number(passed ? 1 : 0);
    reply["error"] = value::string(passed ? "" : error);
    return CannedReply::Json(reply);
}
}

void CaptchaReplies::Install(HttpTestServer& korvexServer, const std::string& pictureUrl)
{
    // The handler runs after Install returns, so it captures its own copy of the address.
    korvexServer.SetDefaultHandler("image_captcha/generate",
                                   [pictureUrl](const RecordedRequest&) { return NewCaptcha(pictureUrl); });
    korvexServer.SetDefaultHandler("send_phone_code_for_im", [](const RecordedRequest& request) { return SendCode(request); });
    korvexServer.SetDefaultHandler("auth_by_phone_number_for_im",
                                   [](const RecordedRequest& request) { return CheckCode(request); });
}

CannedReply CaptchaReplies::NewCaptcha(const std::string& pictureUrl)
{
    // One counter for the whole process, atomic because handlers may run at once: "kw-1", then
    // "kw-2".
    static std::atomic<int> next{1};
    value reply = value::object();
    reply["captcha_image_url"] = value::string(pictureUrl);
    reply["captcha_keywords"] = value::string("kw-" + std::to_string(next++));
    return CannedReply::Json(reply);
}

CannedReply CaptchaReplies::SendCode(const RecordedRequest& request)
{
    return CaptchaVerdict(!request.Field("content").empty(), "请输入图片中的文字");
}

CannedReply CaptchaReplies::CheckCode(const RecordedRequest& request)
{
    return CaptchaVerdict(request.Field("phone_confirm_code") == ConfirmCode, "验证码错误");
}
