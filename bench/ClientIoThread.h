#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <thread>

// An io_context run on a thread of its own for a benchmark's client, which lives on it.
class ClientIoThread
{
public:
    ClientIoThread();
    ~ClientIoThread();
    ClientIoThread(const ClientIoThread&) = delete;
    ClientIoThread& operator=(const ClientIoThread&) = delete;

    boost::asio::io_context& Io() { return io_; }
    // Runs what was posted so far, then ends the thread; call it before the client is destroyed,
    // so that nothing of the client runs while it goes.
    void Stop();

private:
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::thread thread_;
};
