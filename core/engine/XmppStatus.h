#pragma once

namespace CoreXmpp
{
// What the session reports: the stream opened (with XmppErrorNone) or closed, with the reason.
enum XmppStatus
{
    XmppStatusOpen = 0,
    XmppStatusClosed = 1,
};

// Why a stream closed. 0 to 12 are the XMPP engine's own codes; 13 is a kick-off because the
// same account logged in elsewhere.
enum XmppError
{
    XmppErrorNone = 0,               // logout, or the TCP connection failed or was dropped
    XmppErrorXml = 1,                // malformed XML or bad encoding on the stream
    XmppErrorStream = 2,             // a stream error from the server other than a conflict
    XmppErrorVersion = 3,            // unsupported XMPP version
    XmppErrorUnauthorized = 4,       // credentials rejected
    XmppErrorTls = 5,                // the server demands TLS
    XmppErrorAuth = 6,               // no usable authentication mechanism
    XmppErrorBind = 7,               // resource or session binding failed
    XmppErrorConnectionClosed = 8,   // connection closed by the output side
    XmppErrorDocumentClosed = 9,     // the server closed the stream document
    XmppErrorSocket = 10,            // socket error
    XmppErrorNetworkTimeout = 11,    // the login handshake did not finish in time
    XmppErrorMissingUsername = 12,   // the JID has no node
    XmppErrorConflict = 13,          // logged in elsewhere
};
}
