/*
 * Runs one read loop and one write loop over a socket. Each completed read goes to the read
 * handler, then to the parser, and then starts the next read; each completed write starts the next
 * until the queue and the source are used up. reading_ and writing_ keep at most one operation of
 * each kind outstanding, and closed_ ends both loops. The object must be owned by a shared_ptr
 * before either loop starts, as the completion handlers hold a share of it.
 */
#include "XmlStreamConnection.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

XmlStreamConnection::XmlStreamConnection(boost::asio::ip::tcp::socket socket, std::string defaultNs)
    : socket_(std::move(socket)), parser_(std::move(defaultNs))
{
    // Stanzas are small and answered one by one (acks); waiting to fill segments only adds delay.
    boost::system::error_code ignored;
    socket_.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
}

void XmlStreamConnection::Start()
{
    Read();
}

void XmlStreamConnection::Write(std::string bytes)
{
    if (closed_ || closeAfterWrites_ || bytes.empty())
        return;
    // Bytes count until their write completes: 50 queued while 100 are in flight make 150.
    queuedBytes_ += bytes.size();
    queue_.push_back(std::move(bytes));
    if (!writing_)
        WriteNext();
}

void XmlStreamConnection::WriteFrom(PieceSource source, WrittenHandler written)
{
    if (closed_ || closeAfterWrites_)
    {
        if (written)
            written(0);
        return;
    }
    // A source still running is ended first, so its handler gets its own count before sourceBytes_
    // restarts at 0.
    EndSource();
    source_ = std::move(source);
    sourceWritten_ = std::move(written);
    sourceBytes_ = 0;
    if (!writing_)
        WriteNext();
}

bool XmlStreamConnection::TakeNextPiece()
{
    if (!source_)
        return false;
    std::string piece = source_();
    if (piece.empty())
    {
        EndSource();
        return false;
    }
    queuedBytes_ += piece.size();
    queue_.push_back(std::move(piece));
    writingPiece_ = true;
    return true;
}

void XmlStreamConnection::EndSource()
{
    if (!source_)
        return;
    // The members are cleared before the handler runs, so a Close from inside it finds no source
    // and cannot report twice.
    source_ = nullptr;
    writingPiece_ = false;
    const WrittenHandler written = std::move(sourceWritten_);
    sourceWritten_ = nullptr;
    if (written)
        written(sourceBytes_);
}

void XmlStreamConnection::PauseReading(bool paused)
{
    // A read already started is not cancelled, so one more piece may still arrive after pausing.
    paused_ = paused;
    if (!paused_)
        Read();
}

void XmlStreamConnection::Close()
{
    if (closed_)
        return;
    // Set first, so that a Close made from the source's handler returns at once. inFlight_ is left
    // alone because the pending write still refers to its strings.
    closed_ = true;
    parser_.Stop();
    queue_.clear();
    queuedBytes_ = 0;
    EndSource();
    boost::system::error_code ignored;
    socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

void XmlStreamConnection::CloseAfterWrites()
{
    if (closed_)
        return;
    // Reading continues with the parser stopped, while a running source is still drained before
    // the socket closes.
    parser_.Stop();
    closeAfterWrites_ = true;
    if (!writing_)
        Close();
}

void XmlStreamConnection::Read()
{
    if (closed_ || reading_ || paused_)
        return;
    reading_ = true;
    auto self = shared_from_this();
    socket_.async_read_some(boost::asio::buffer(buffer_),
                            [self](const boost::system::error_code& error, std::size_t size) {
                                self->OnRead(error, size);
                            });
}

void XmlStreamConnection::OnRead(const boost::system::error_code& error, std::size_t size)
{
    reading_ = false;
    if (closed_)
        return;
    if (error)
    {
        Fail(error);
        return;
    }
    if (onRead_)
        onRead_(buffer_.data(), size);
    // The read handler may have closed the connection. The next read waits for Feed to return,
    // since it reuses buffer_.
    if (!closed_)
        parser_.Feed(buffer_.data(), size);
    Read();
}

void XmlStreamConnection::WriteNext()
{
    if (queue_.empty() && !closed_)
        TakeNextPiece();
    // Tested again because TakeNextPiece may have queued a piece or run a handler that closed the
    // connection.
    if (queue_.empty() || closed_)
    {
        writing_ = false;
        if (closeAfterWrites_)
            Close();
        return;
    }
    writing_ = true;
    // Everything queued meanwhile leaves in one gathered write: a burst of stanzas costs one
    // system call, not one per stanza.
    inFlight_.clear();
    while (!queue_.empty())
    {
        inFlight_.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    // Built only once inFlight_ is complete: a growing vector moves its strings, and a short
    // string's bytes can move with it.
    std::vector<boost::asio::const_buffer> buffers;
    buffers.reserve(inFlight_.size());
    for (const std::string& bytes : inFlight_)
        buffers.emplace_back(boost::asio::buffer(bytes));
    auto self = shared_from_this();
    boost::asio::async_write(socket_, buffers,
                             [self](const boost::system::error_code& error, std::size_t size) {
                                 self->OnWritten(error, size);
                             });
}

void XmlStreamConnection::OnWritten(const boost::system::error_code& error, std::size_t size)
{
    // Counted before the error test, so bytes taken by a write that then failed are still reported
    // when Fail ends the source.
    if (writingPiece_)
    {
        sourceBytes_ += size;
        writingPiece_ = false;
    }
    // Close has already zeroed queuedBytes_, so subtracting here would wrap around.
    if (closed_)
    {
        writing_ = false;
        return;
    }
    if (error)
    {
        writing_ = false;
        Fail(error);
        return;
    }
    queuedBytes_ -= size;
    inFlight_.clear();
    WriteNext();
}

void XmlStreamConnection::Fail(const boost::system::error_code& error)
{
    // When a read and a write both fail, the second stops here and onClosed_ runs once.
    if (closed_)
        return;
    const bool quiet = closeAfterWrites_;
    Close();
    if (!quiet && onClosed_)
        onClosed_(error);
}
