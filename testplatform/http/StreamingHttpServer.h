#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

// An HTTP server of the test platform on 127.0.0.1 that answers every request with status 200
// and a body that a generator makes piece by piece as the socket takes it, so that a reply of
// any length is never held whole: chunked, or after a declared length that it need not keep
// to; sent at once or slowly; or stopping part way while the connection stays open. It tells
// how many body bytes the socket took before the generator ended or the client closed the
// connection. One connection at a time, on a thread of its own; stops when destroyed.
class StreamingHttpServer
{
public:
    // The next piece of the body; empty once there is no more.
    using Generator = std::function<std::string()>;
    // Called once for each connection, for that connection's body.
    using GeneratorFactory = std::function<Generator()>;

    struct Shape
    {
        // Sent as the reply's Content-Length, the body then unchunked; none: chunked.
        std::optional<std::uint64_t> declaredLength;
        // Once this many body bytes went out nothing more is sent, and the connection stays
        // open until the client closes it.
        std::optional<std::uint64_t> stallAfter;
        // Between two pieces.
        std::chrono::milliseconds pause{0};
    };

    explicit StreamingHttpServer(GeneratorFactory bodies);
    StreamingHttpServer(GeneratorFactory bodies, Shape shape);
    ~StreamingHttpServer();
    StreamingHttpServer(const StreamingHttpServer&) = delete;
    StreamingHttpServer& operator=(const StreamingHttpServer&) = delete;

    int GetPort() const { return port_; }

    // Whether a connection came within the time-out.
    bool WaitForConnection(std::chrono::milliseconds timeout) const;
    // The body bytes of the latest connection that the socket took, once its reply ended.
    std::optional<std::uint64_t> WaitForBodyWritten(std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void Answer(boost::asio::ip::tcp::socket& socket);
    std::string Head() const;
    std::string Framed(const std::string& piece) const;
    // Waits out the pause between pieces; false once the server is stopping.
    bool Pause();
    // Returns once the client closed the connection or the server stops.
    static void AwaitHangUp(boost::asio::ip::tcp::socket& socket);
    void Report(std::uint64_t bytes);

    GeneratorFactory bodies_;
    Shape shape_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable reported_;
    std::condition_variable stopped_;
    std::optional<std::uint64_t> bodyWritten_;
    int connections_ = 0;
    // The socket being answered, so that destruction can end a write that blocks.
    int answering_ = -1;
    bool stopping_ = false;
    std::thread thread_;
};
