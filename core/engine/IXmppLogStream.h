#pragma once

#include <cstddef>

namespace CoreXmpp
{
// A sink of the XMPP layer's own diagnostic lines (see XmppLogRegistry).
class IXmppLogStream
{
public:
    enum StreamResult
    {
        Success,
        Error,
    };

    virtual ~IXmppLogStream() = default;

    virtual StreamResult Write(const void* data, std::size_t length, std::size_t* written, int* error) = 0;
    virtual StreamResult Read(void* buffer, std::size_t length, std::size_t* read, int* error) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};
}
