#pragma once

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
// and a chunked body that a generator makes piece by piece as the socket takes it, so that a
// reply of any length is never held whole. It tells how many body bytes the socket took
// before the generator ended or the client closed the connection. One connection at a time,
// on a thread of its own; stops when destroyed.
class StreamingHttpServer
{
public:
    // The next piece of the body; empty once there is no more.
    using Generator = std::function<std::string()>;
    // Called once for each connection, for that connection's body.
    using GeneratorFactory = std::function<Generator()>;

    explicit StreamingHttpServer(GeneratorFactory bodies);
    ~StreamingHttpServer();
    StreamingHttpServer(const StreamingHttpServer&) = delete;
    StreamingHttpServer& operator=(const StreamingHttpServer&) = delete;

    int GetPort() const { return port_; }

    // The body bytes of the latest connection that the socket took, once its reply ended.
    std::optional<std::uint64_t> WaitForBodyWritten(std::chrono::milliseconds timeout) const;

private:
    void Serve();
    void Answer(boost::asio::ip::tcp::socket& socket);
    void Report(std::uint64_t bytes);

    GeneratorFactory bodies_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable reported_;
    std::optional<std::uint64_t> bodyWritten_;
    // The socket being answered, so that destruction can end a write that blocks.
    int answering_ = -1;
    bool stopping_ = false;
    std::thread thread_;
};
