#include "XmppThread.h"

#include <future>

#include <boost/asio/post.hpp>

#include "XmppLogRegistry.h"

namespace CoreXmpp
{
XmppThread::XmppThread()
    : work_(boost::asio::make_work_guard(io_)), thread_([this] { Run(); })
{
}

void XmppThread::Run()
{
    // A handler that throws (a store that cannot be read or written, say) ends its own step
    // only: what it had not done yet (a message's acknowledgement) stays undone, and the thread
    // goes on with the next handler instead of ending the program.
    for (;;)
    {
        try
        {
            io_.run();
            return;
        }
        catch (...)
        {
            // Not the exception's text: a store's may quote a buyer's words.
            XmppLogRegistry::Log(XmppLogRegistry::Error, "A step of the XMPP thread failed.");
        }
    }
}

XmppThread::~XmppThread()
{
    Stop();
}

template <typename Work>
bool XmppThread::Post(Work work)
{
    if (quitting_)
        return false;
    boost::asio::post(io_, std::move(work));
    return true;
}

void XmppThread::PostWork(std::function<void()> work)
{
    Post(std::move(work));
}

void XmppThread::PostLogin(const XmppClientSettings& settings)
{
    Post([this, settings] { OnLogin(settings); });
}

void XmppThread::PostDisconnect()
{
    Post([this] { OnDisconnect(); });
}

void XmppThread::Disconnect()
{
    if (std::this_thread::get_id() == thread_.get_id())
    {
        PostDisconnect();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    if (Post([this, done] {
            OnDisconnect();
            done->set_value();
        }))
        finished.wait();
}

void XmppThread::PostStanza(std::unique_ptr<XmlElement> stanza)
{
    // The stanza travels whole inside the posted work and dies with it.
    Post([this, stanza = std::shared_ptr<XmlElement>(std::move(stanza))] { OnSendStanza(*stanza); });
}

void XmppThread::PostRaw(std::string text)
{
    Post([this, text = std::move(text)] { OnSendRaw(text); });
}

void XmppThread::Stop()
{
    if (quitting_.exchange(true))
        return;
    boost::asio::post(io_, [this] {
        EndQuietly();
        io_.stop();
    });
    work_.reset();
    if (thread_.joinable())
        thread_.join();
}

void XmppThread::OnLogin(const XmppClientSettings& settings)
{
    // The previous session ends without a report: the new login replaces it.
    client_.reset();
    XmppLogRegistry::Log(XmppLogRegistry::Info, "XMPP login to " + settings.address.to_string() + ":" +
                                                    std::to_string(settings.port) + " for " + settings.domain);
    client_ = std::make_unique<XmppClient>(io_);
    SignalClientCreated();
    client_->Connect(settings);
}

void XmppThread::OnDisconnect()
{
    if (!client_)
        return;
    // Closing reports (closed, none) when a session had begun.
    client_->Disconnect();
    client_.reset();
}

void XmppThread::OnSendStanza(const XmlElement& stanza)
{
    if (client_)
        client_->SendStanza(stanza);
}

void XmppThread::OnSendRaw(const std::string& text)
{
    if (client_)
        client_->SendRaw(text);
}

void XmppThread::EndQuietly()
{
    if (!client_)
        return;
    // The engine is being torn down: no one is left to hear a closure.
    client_->SignalStateChange.DisconnectAll();
    client_->Disconnect();
    client_.reset();
}
}
