/*
 * Sorts a caught exception by its dynamic type into message, data error, transport error code or
 * status.
 */
#include "ExceptionTaskResult.h"

#include <system_error>

#include <cpprest/http_msg.h>
#include <cpprest/json.h>

#include "HttpErrorException.h"

ExceptionTaskResult::ExceptionTaskResult(const std::exception& error, int code)
    : message_(wxString::FromUTF8(error.what()))
    , dataError_(dynamic_cast<const web::json::json_exception*>(&error) != nullptr)
{
    if (const auto* http = dynamic_cast<const web::http::http_exception*>(&error))
    {
        httpErrorCode_ = http->error_code().value();
        // The REST client reports its own time-out as a transport error with this code.
        timedOut_ = http->error_code() == std::errc::timed_out;
        // For transport errors, `code` is not used.
        return;
    }
    const auto* status = dynamic_cast<const HttpErrorException*>(&error);
    // The exception's own nonzero status wins: 404 with code 500 gives 404, 0 gives 500.
    status_ = status != nullptr && status->GetStatus() != 0 ? status->GetStatus() : code;
}
