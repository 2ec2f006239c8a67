/*
 * Runs an io_context on one thread until Stop.
 */
#include "ClientIoThread.h"

#include <boost/asio/post.hpp>

#include <future>

ClientIoThread::ClientIoThread() : work_(boost::asio::make_work_guard(io_)), thread_([this] { io_.run(); })
{
}

ClientIoThread::~ClientIoThread()
{
    Stop();
}

void ClientIoThread::Stop()
{
    if (!thread_.joinable())
        return;
    std::promise<void> done;
    // The single thread runs posted handlers in order, so done is set after earlier ones.
    boost::asio::post(io_, [&done] { done.set_value(); });
    done.get_future().wait();
    work_.reset();
    io_.stop();
    thread_.join();
}
