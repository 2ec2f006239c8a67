#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "XmlStreamParser.h"

// One TCP connection carrying an XMPP stream, driven by the io_context that owns its socket:
// what arrives is fed to the stream parser, what is written is queued and sent in order
// without ever blocking that thread (a peer that stops reading only makes the queue grow).
// All members are called on the io_context's thread.
class XmlStreamConnection : public std::enable_shared_from_this<XmlStreamConnection>
{
public:
    using ReadHandler = std::function<void(const char* data, std::size_t size)>;
    using ClosedHandler = std::function<void(const boost::system::error_code& error)>;
    // The next piece of a long write; empty once there is no more.
    using PieceSource = std::function<std::string()>;
    // The bytes of a long write that the socket took.
    using WrittenHandler = std::function<void(std::uint64_t bytes)>;

    XmlStreamConnection(boost::asio::ip::tcp::socket socket, std::string defaultNs);

    XmlStreamParser& Parser() { return parser_; }
    // Sees every piece read, before it is parsed (traffic logs).
    void SetReadHandler(ReadHandler handler) { onRead_ = std::move(handler); }
    // Called once when the peer closes the connection or it fails; never after Close.
    void SetClosedHandler(ClosedHandler handler) { onClosed_ = std::move(handler); }

    void Start();
    void Write(std::string bytes);
    // Writes what the source makes after what is queued, asking for a piece only once the one
    // before is written, so no more than one piece is ever held (the test server streams
    // hostile stanzas of any length this way). `written` is told once, when the source has no
    // more or the connection closed.
    void WriteFrom(PieceSource source, WrittenHandler written);
    // Stops and resumes taking bytes from the socket (the test server plays a stuck peer).
    void PauseReading(bool paused);
    // Closes at once and quietly; what is still queued is dropped.
    void Close();
    // Closes quietly once everything queued has been written.
    void CloseAfterWrites();
    bool IsOpen() const { return !closed_; }
    std::size_t QueuedBytes() const { return queuedBytes_; }

private:
    void Read();
    void OnRead(const boost::system::error_code& error, std::size_t size);
    void WriteNext();
    void OnWritten(const boost::system::error_code& error, std::size_t size);
    void Fail(const boost::system::error_code& error);
    bool TakeNextPiece();
    void EndSource();

    boost::asio::ip::tcp::socket socket_;
    XmlStreamParser parser_;
    ReadHandler onRead_;
    ClosedHandler onClosed_;
    std::array<char, 16384> buffer_{};
    std::deque<std::string> queue_;
    PieceSource source_;
    WrittenHandler sourceWritten_;
    std::uint64_t sourceBytes_ = 0;
    // The front of the queue came from the source.
    bool writingPiece_ = false;
    // The strings of the write on its way; they must live until it completes.
    std::vector<std::string> inFlight_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool reading_ = false;
    bool paused_ = false;
    bool closed_ = false;
    bool closeAfterWrites_ = false;
};
