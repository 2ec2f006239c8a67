/*
 * Hooks each new session client to the status and log callbacks when the thread announces it.
 * State changes go from the client through OnStateChange to the status callback, which hears only
 * of Open and Closed. Stream text goes through Log, with a direction prefix, to the callback for
 * its direction.
 */
#include "XmppConn.h"

#include <wx/string.h>

#include "JidForLog.h"
#include "XmppClient.h"
#include "XmppLogRegistry.h"

namespace CoreXmpp
{
XmppConn::XmppConn(StatusCallback statusCallback)
    : statusCallback_(std::move(statusCallback))
{
    thread_.SignalClientCreated.Connect([this] { OnClientCreated(); });
}

XmppConn::~XmppConn()
{
    Stop();
}

void XmppConn::SetLogCallbacks(LogCallback in, LogCallback out)
{
    inLogCallback_ = std::move(in);
    outLogCallback_ = std::move(out);
}

void XmppConn::OnClientCreated()
{
    XmppClient* client = Client();
    // The raw pointer stays valid inside the handler because the signal that calls it is a member
    // of that same client.
    client->SignalStateChange.Connect([this, client](XmppEngineState state) { OnStateChange(*client, state); });
    client->SignalLogInput.Connect(
        [this](const char* data, std::size_t size) { Log(inLogCallback_, "[IN ] ", data, size); });
    client->SignalLogOutput.Connect(
        [this](const char* data, std::size_t size) { Log(outLogCallback_, "[OUT] ", data, size); });
}

void XmppConn::OnStateChange(const XmppClient& client, XmppEngineState state)
{
    // The client closes a session once, with the error of its first cause (a kick-off
    // already told apart as a conflict), so each closure is reported exactly once.
    if (state == XmppEngineState::Open)
    {
        XmppLogRegistry::Log(XmppLogRegistry::Info, "XMPP stream open as " + JidForLog::WithoutToken(client.GetJid()));
        statusCallback_(XmppStatusOpen, XmppErrorNone);
    }
    else if (state == XmppEngineState::Closed)
    {
        XmppLogRegistry::Log(XmppLogRegistry::Info, "XMPP stream closed, error " + std::to_string(client.GetError()));
        statusCallback_(XmppStatusClosed, client.GetError());
    }
}

void XmppConn::Log(const LogCallback& callback, const char* prefix, const char* data, std::size_t size)
{
    if (!callback)
        return;
    wxString text = wxString::FromUTF8(data, size);
    // FromUTF8 gives an empty string for invalid UTF-8, so empty text from non-empty data means
    // the decoding failed. ISO 8859-1 maps each byte to a character, so the traffic still reaches
    // the log.
    if (text.empty() && size > 0)
        text = wxString(data, wxConvISO8859_1, size);
    callback((wxString(prefix) + text).ToStdWstring());
}
}
