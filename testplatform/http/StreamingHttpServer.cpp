/*
 * Answers HTTP connections one after another on its own thread, pulling the body from a generator
 * only when the piece before has been written. Serve accepts and records the connection, Answer
 * sends head and pieces, and Report publishes the byte count. `mutex_` guards the state shared
 * with waiting callers and the destructor: `reported_` wakes callers, `stopped_` cuts a pause
 * short.
 */
#include "StreamingHttpServer.h"

#include <sys/socket.h>

#include <cstdio>

#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

namespace
{
const char* const StatusAndType = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";

std::string ChunkHead(std::size_t size)
{
    char head[32];
    std::snprintf(head, sizeof head, "%zx\r\n", size);
    return head;
}
}

StreamingHttpServer::StreamingHttpServer(GeneratorFactory bodies)
    : StreamingHttpServer(std::move(bodies), Shape())
{
}

StreamingHttpServer::StreamingHttpServer(GeneratorFactory bodies, Shape shape)
    : bodies_(std::move(bodies))
    , shape_(shape)
    , acceptor_(io_, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0))
{
    // Port 0 lets the system choose a free port, so the real number is read back here. The thread
    // starts last, once everything it uses is set up.
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { Serve(); });
}

StreamingHttpServer::~StreamingHttpServer()
{
    {
        // Setting the flag and shutting down the socket under one lock leaves no gap: Serve either
        // sees `stopping_` before it records a new socket, or has recorded it and gets it shut
        // down here.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        stopped_.notify_all();
        // A blocked write or read returns with an error once its socket is shut down.
        if (answering_ >= 0)
            ::shutdown(answering_, SHUT_RDWR);
    }
    ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
    thread_.join();
}

bool StreamingHttpServer::WaitForConnection(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return reported_.wait_for(lock, timeout, [this] { return connections_ > 0; });
}

std::optional<std::uint64_t> StreamingHttpServer::WaitForBodyWritten(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    reported_.wait_for(lock, timeout, [this] { return bodyWritten_.has_value(); });
    // Still empty after a time-out, which differs from 0, a reply that ended with no body byte
    // written.
    return bodyWritten_;
}

void StreamingHttpServer::Serve()
{
    for (;;)
    {
        boost::asio::ip::tcp::socket socket(io_);
        boost::system::error_code error;
        acceptor_.accept(socket, error);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Shutting down the acceptor ends a blocked accept, and this check then ends the
            // thread. An accept error at another time ends it too.
            if (stopping_ || error)
                return;
            answering_ = socket.native_handle();
            // Clears the count of the connection before, so that a waiting caller gets the figure
            // for this one.
            bodyWritten_.reset();
            ++connections_;
            reported_.notify_all();
        }
        Answer(socket);
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared while the socket is still open, as it closes at the end of the loop body; the
        // destructor thus cannot shut down a descriptor number that has since been reused.
        answering_ = -1;
    }
}

void StreamingHttpServer::Answer(boost::asio::ip::tcp::socket& socket)
{
    boost::system::error_code error;
    // The request's head is read; its body, if any, is small and left unread.
    boost::asio::streambuf request;
    boost::asio::read_until(socket, request, "\r\n\r\n", error);
    if (!error)
        boost::asio::write(socket, boost::asio::buffer(Head()), error);
    const Generator body = bodies_();
    std::uint64_t written = 0;
    while (!error)
    {
        // Checked only between pieces, so the stall comes at a piece boundary: with a limit of 10
        // and pieces of 4 bytes, it starts after 12. A limit of 0 sends the head alone.
        if (shape_.stallAfter && written >= *shape_.stallAfter)
        {
            AwaitHangUp(socket);
            break;
        }
        if (written > 0 && !Pause())
            break;
        const std::string piece = body();
        // A declared length has no end mark to send. A chunked body goes on, so that the empty
        // piece is framed as the closing chunk before the loop ends.
        if (piece.empty() && shape_.declaredLength)
            break;
        const std::string framed = Framed(piece);
        const std::size_t sent = boost::asio::write(socket, boost::asio::buffer(framed), error);
        if (piece.empty())
            break;
        // Framing is not counted: "hello" goes out as "5\r\nhello\r\n", 10 bytes, and adds 5.
        written += std::min<std::uint64_t>(sent, piece.size());
    }
    Report(written);
}

std::string StreamingHttpServer::Head() const
{
    if (shape_.declaredLength)
        return StatusAndType + std::string("Content-Length: ") + std::to_string(*shape_.declaredLength) +
               "\r\nConnection: close\r\n\r\n";
    return StatusAndType + std::string("Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
}

std::string StreamingHttpServer::Framed(const std::string& piece) const
{
    if (shape_.declaredLength)
        return piece;
    return piece.empty() ? "0\r\n\r\n" : ChunkHead(piece.size()) + piece + "\r\n";
}

bool StreamingHttpServer::Pause()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (shape_.pause.count() > 0)
        stopped_.wait_for(lock, shape_.pause, [this] { return stopping_; });
    // Checked even without a pause, so a fast endless generator also stops on destruction.
    return !stopping_;
}

void StreamingHttpServer::AwaitHangUp(boost::asio::ip::tcp::socket& socket)
{
    // The client sends nothing more: the read ends with the connection.
    char byte = 0;
    boost::system::error_code error;
    while (!error)
        socket.read_some(boost::asio::buffer(&byte, 1), error);
}

void StreamingHttpServer::Report(std::uint64_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    bodyWritten_ = bytes;
    reported_.notify_all();
}
