/*
 * Forwards each line from the log registry to an encrypted logger. The constructor registers the
 * stream, and Close, which the destructor also calls, takes it out again.
 */
#include "XmppLog4cplusStream.h"

#include "EncryptedLogger.h"
#include "XmppLogRegistry.h"

namespace CoreXmpp
{
struct XmppLog4cplusStream::Impl
{
    EncryptedLogger log{"XmppLog4cplusStream"};
};

XmppLog4cplusStream::XmppLog4cplusStream()
    : impl_(std::make_unique<Impl>())
{
    // Comes after impl_ is built, because another thread may log through this stream as soon as it
    // is registered.
    XmppLogRegistry::AddLogToStream(this, XmppLogRegistry::Verbose);
}

XmppLog4cplusStream::~XmppLog4cplusStream()
{
    Close();
}

IXmppLogStream::StreamResult XmppLog4cplusStream::Write(const void* data, std::size_t length, std::size_t* written,
                                                        int* error)
{
    impl_->log.Info(wxString::FromUTF8(static_cast<const char*>(data), length));
    if (written)
        *written = length;
    if (error)
        *error = 0;
    return Success;
}

IXmppLogStream::StreamResult XmppLog4cplusStream::Read(void*, std::size_t, std::size_t*, int* error)
{
    if (error)
        *error = -1;
    return Error;
}

void XmppLog4cplusStream::Close()
{
    // Takes the lock that Log holds while writing, so no Write is running once this returns. A
    // second call finds no entry and changes nothing.
    XmppLogRegistry::RemoveLogToStream(this);
}
}
