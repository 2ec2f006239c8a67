#include "ReplyTooLargeException.h"

ReplyTooLargeException::ReplyTooLargeException(std::size_t limit)
    : web::json::json_exception(("reply body longer than " + std::to_string(limit) + " bytes").c_str())
{
}
