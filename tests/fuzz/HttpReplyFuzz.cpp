// Fuzz entry point: one reply body, read as the request pipeline reads replies (JSON, then the
// IM envelope or the whole platform reply) by every reply parser of the HTTP layer. A parser
// may refuse a reply by throwing, as the pipeline turns that into a failed request; anything
// else (a crash, a hang, undefined behaviour) is a fault.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cpprest/json.h>

#include "FileUploadTaskResult.h"
#include "HttpFileUploadResult.h"
#include "HttpKfUserLoginTaskResult.h"
#include "HttpRecentContactsQueryTaskResult.h"
#include "HttpRequestTaskResult.h"
#include "HttpResultErrorMessage.h"
#include "HttpResultGetAllFriends.h"
#include "HttpResultGetServerIps.h"
#include "HttpResultHttpLogin.h"
#include "HttpResultPhoneLogin.h"
#include "HttpResultQueryUserInfo.h"
#include "HttpUserQueryTaskResult.h"
#include "IMHttpRequestTaskResult.h"
#include "KorvexUserLoginTaskResult.h"
#include "SearchContactMessageResult.h"
#include "ShortcutGroupAddTaskResult.h"
#include "ShortcutGroupDeleteTaskResult.h"
#include "ShortcutGroupUpdateTaskResult.h"
#include "ShortcutPhraseAddTaskResult.h"
#include "ShortcutPhraseDeleteTaskResult.h"
#include "ShortcutPhraseQueryTaskResult.h"

namespace
{
// Catches what derives from std::exception, so one parser's refusal does not keep the following
// parsers from the same reply. Something thrown of another type passes through and ends the run.
void Refusable(const std::function<void()>& parse)
{
    try
    {
        parse();
    }
    catch (const std::exception&)
    {
    }
}

// Factories instead of ready objects: each call gives a parser that holds nothing from an earlier
// input or from the other way of reading the same reply.
std::vector<std::function<std::unique_ptr<IMsgResult>()>> MessageParsers()
{
    return {
        [] { return std::make_unique<HttpResultGetAllFriends>(nullptr); },
        [] { return std::make_unique<HttpResultGetServerIps>(); },
        [] { return std::make_unique<HttpResultHttpLogin>(); },
        [] { return std::make_unique<HttpResultPhoneLogin>(); },
        [] { return std::make_unique<HttpResultQueryUserInfo>(); },
        [] { return std::make_unique<HttpResultErrorMessage>(); },
        [] { return std::make_unique<SearchContactMessageResult>(); },
        [] { return std::make_unique<ShortcutGroupAddTaskResult>(); },
        [] { return std::make_unique<ShortcutGroupDeleteTaskResult>(); },
        [] { return std::make_unique<ShortcutGroupUpdateTaskResult>(); },
        [] { return std::make_unique<ShortcutPhraseAddTaskResult>(); },
        [] { return std::make_unique<ShortcutPhraseDeleteTaskResult>(); },
        [] { return std::make_unique<ShortcutPhraseQueryTaskResult>(); },
    };
}

// These take the whole reply themselves, with no wrapper around them. HttpUserQueryTaskResult is
// listed twice so that both values of its flag are run.
std::vector<std::function<std::unique_ptr<HttpUserTaskResultBase>()>> TaskParsers()
{
    return {
        [] { return std::make_unique<FileUploadTaskResult>("/nonexistent/upload.png", true); },
        [] { return std::make_unique<HttpKfUserLoginTaskResult>(0); },
        [] { return std::make_unique<HttpRecentContactsQueryTaskResult>(); },
        [] { return std::make_unique<HttpUserQueryTaskResult>(true); },
        [] { return std::make_unique<HttpUserQueryTaskResult>(false); },
        [] { return std::make_unique<KorvexUserLoginTaskResult>(); },
    };
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built with the length, as the input has no terminator and may hold zero bytes, which stay
    // part of the body.
    const std::string body(reinterpret_cast<const char*>(data), size);
    // The upload reply is read from its text.
    Refusable([&] { HttpFileUploadResult().Parse(wxString::FromUTF8(body)); });
    // Parsed once and shared by the parsers below, so it has to live outside the try block.
    web::json::value reply;
    try
    {
        reply = web::json::value::parse(body);
    }
    catch (const std::exception&)
    {
        // Text that is not JSON ends here; only the upload parser, which takes text, has seen it.
        return 0;
    }
    for (const auto& make : MessageParsers())
    {
        // The wrappers get only a raw pointer, so this owner must outlive them. It does, as each
        // wrapper is a temporary inside its lambda.
        std::unique_ptr<IMsgResult> parser = make();
        Refusable([&] { IMHttpRequestTaskResult(parser.get()).ParseValue(reply); });
        // A new parser, so that fields filled from the IM envelope cannot affect the reading as a
        // platform reply.
        parser = make();
        Refusable([&] { HttpRequestTaskResult(parser.get()).ParseValue(reply); });
    }
    // The temporary from make() lives until ParseValue has returned or thrown.
    for (const auto& make : TaskParsers())
        Refusable([&] { make()->ParseValue(reply); });
    return 0;
}
