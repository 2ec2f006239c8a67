#pragma once

#include <exception>
#include <string>

// An HTTP status that ends a task as a failure whatever the body says.
class HttpErrorException : public std::exception
{
public:
    explicit HttpErrorException(int status) : status_(status) {}

    int GetStatus() const { return status_; }
    // "HTTP request with error code " and the status.
    const char* what() const noexcept override;

private:
    int status_;
    mutable std::string message_;
};
