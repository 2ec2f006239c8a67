#pragma once

#include <functional>
#include <memory>
#include <string>

#include <cpprest/http_listener.h>

// An HTTP listener on 127.0.0.1 at a port that was free when it opened. The listener cannot
// bind port 0 and report the port it got, so a free port is asked of the system first; another
// process may take it in between, so opening is retried a few times.
class LoopbackListener
{
public:
    using Handler = std::function<void(web::http::http_request request)>;

    explicit LoopbackListener(Handler handler);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int GetPort() const { return port_; }
    // A port of 127.0.0.1 that nothing listens on at the moment: an address that refuses.
    static int FreePort();
    // "http://127.0.0.1:<port>".
    std::string GetAddress() const;
    // Stops taking requests; waits for the ones being answered. Later calls do nothing.
    void Close();

private:
    int port_ = 0;
    std::unique_ptr<web::http::experimental::listener::http_listener> listener_;
    bool closed_ = false;
};
