/*
 * Builds the error text on the first call; the exception owns the returned characters.
 */
#include "HttpErrorException.h"

const char* HttpErrorException::what() const noexcept
{
    if (message_.empty())
        message_ = "HTTP request with error code " + std::to_string(status_);
    return message_.c_str();
}
