#pragma once

#include <cstddef>

#include <cpprest/json.h>

// A reply body longer than a JSON reply may be. A data error like a body that is not JSON, so
// the user sees the same data-format text.
class ReplyTooLargeException : public web::json::json_exception
{
public:
    explicit ReplyTooLargeException(std::size_t limit);
};
