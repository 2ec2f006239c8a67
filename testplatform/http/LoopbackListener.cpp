/*
 * Finds a free loopback port by briefly binding port 0, then opens the HTTP listener on it.
 */
#include "LoopbackListener.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace
{
const int LoopbackOpenAttempts = 5;

int FreeLoopbackPortNow()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor(
        io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    // The acceptor releases the port on return, so the number is a hint, not a reservation.
    return acceptor.local_endpoint().port();
}
}

LoopbackListener::LoopbackListener(Handler handler)
{
    // Each attempt asks for a fresh port; the last failure is thrown to the caller.
    for (int attempt = 1;; ++attempt)
    {
        port_ = FreeLoopbackPortNow();
        listener_ = std::make_unique<web::http::experimental::listener::http_listener>(GetAddress());
        // Passed without moving, since a retry needs the handler again.
        listener_->support(handler);
        try
        {
            listener_->open().wait();
            return;
        }
        catch (const std::exception&)
        {
            if (attempt == LoopbackOpenAttempts)
                throw;
        }
    }
}

int LoopbackListener::FreePort()
{
    return FreeLoopbackPortNow();
}

LoopbackListener::~LoopbackListener()
{
    Close();
}

std::string LoopbackListener::GetAddress() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackListener::Close()
{
    if (closed_)
        return;
    closed_ = true;
    try
    {
        listener_->close().wait();
    }
    catch (const std::exception&)
    {
        // Closing fails only when it never opened.
    }
}
