#pragma once

#include <memory>

#include "IXmppLogStream.h"

namespace CoreXmpp
{
// Carries the XMPP layer's diagnostics into the engine's encrypted log, logger
// "XmppLog4cplusStream" at INFO: one entry per line, nothing buffered. Registered for every
// severity from construction to Close or destruction.
class XmppLog4cplusStream : public IXmppLogStream
{
public:
    XmppLog4cplusStream();
    ~XmppLog4cplusStream() override;
    XmppLog4cplusStream(const XmppLog4cplusStream&) = delete;
    XmppLog4cplusStream& operator=(const XmppLog4cplusStream&) = delete;

    StreamResult Write(const void* data, std::size_t length, std::size_t* written, int* error) override;
    // A log is written only.
    StreamResult Read(void* buffer, std::size_t length, std::size_t* read, int* error) override;
    bool IsOpen() const override { return true; }
    void Close() override;

private:
    // log4cplus stays out of this header: see Log4cplus.h.
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
}
