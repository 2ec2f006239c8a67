#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

#include <cpprest/json.h>

// The client's side of one control listener: its address and token. Copies share nothing, so
// each remote object holds its own.
class ControlConnection
{
public:
    // A call the listener refused or could not run; the text holds its status and reason.
    struct Refused : std::runtime_error
    {
        Refused(int status, const std::string& reason);
        int status;
    };

    ControlConnection(std::string address, std::string token);

    // Runs "<server>/<call>" and answers its result. A call that waits on the platform's side
    // for up to `wait` gets that much longer than the usual time-out.
    web::json::value Call(const std::string& command, const web::json::value& arguments = web::json::value::object(),
                          std::chrono::milliseconds wait = std::chrono::milliseconds(0)) const;

    const std::string& GetAddress() const { return address_; }

private:
    std::string address_;
    std::string token_;
};
