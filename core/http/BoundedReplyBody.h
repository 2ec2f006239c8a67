#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <cpprest/http_msg.h>
#include <pplx/pplxtasks.h>

// Reads a reply body piece by piece up to a limit. Past the limit it calls `onTooLarge` (the
// owner ends the request there, so the client stops taking bytes from the socket) and fails
// with ReplyTooLargeException: a hostile or broken server cannot make the process hold
// a body of any size.
class BoundedReplyBody
{
public:
    static pplx::task<std::string> Read(const web::http::http_response& reply, std::size_t limit,
                                        std::function<void()> onTooLarge);
};
