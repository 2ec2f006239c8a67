/*
 * Sends each control call as one HTTP POST, with the command as the path and the arguments as the
 * JSON body, and blocks until the answer is parsed. Each call uses a new client, so nothing but
 * the address and token is kept between calls.
 */
#include "ControlConnection.h"

#include <vector>

#include <cpprest/http_client.h>

namespace
{
// Generous: a platform under the sanitizers on a busy machine still answers in a few seconds.
const std::chrono::seconds ControlCallTimeout(60);
}

ControlConnection::Refused::Refused(int statusCode, const std::string& reason)
    : std::runtime_error("the test platform refused the control call (" + std::to_string(statusCode) + "): " + reason)
    , status(statusCode)
{
}

ControlConnection::ControlConnection(std::string address, std::string token)
    : address_(std::move(address))
    , token_(std::move(token))
{
}

web::json::value ControlConnection::Call(const std::string& command, const web::json::value& arguments,
                                         std::chrono::milliseconds wait) const
{
    web::http::client::http_client_config config;
    // A call that may wait 5 s over there gets 65 s here, so the platform's own time-out ends
    // first.
    config.set_timeout(std::chrono::duration_cast<std::chrono::microseconds>(ControlCallTimeout + wait));
    web::http::client::http_client client(address_, config);
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri("/" + command);
    request.headers().add(web::http::header_names::authorization, "Bearer " + token_);
    const std::string body = arguments.serialize();
    request.set_body(std::vector<unsigned char>(body.begin(), body.end()));
    // Without this, a body given as raw bytes would be labelled application/octet-stream.
    request.headers().set_content_type("application/json");
    // A failed connection or time-out throws http_exception here, not Refused.
    web::http::http_response response = client.request(request).get();
    const std::string text = response.extract_string(true).get();
    if (response.status_code() != web::http::status_codes::OK)
        throw Refused(response.status_code(), text);
    return web::json::value::parse(text);
}
