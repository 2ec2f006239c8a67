#pragma once

#include <chrono>

#include <wx/event.h>
#include <wx/timer.h>

#include "UserStatus.h"
#include "bus/UiCommand.h"
#include "delegates/MessageSlices.h"
#include "delegates/UserChangeSlices.h"

class IqNoticeMessageEvent;
class MainUi;
class Message;
class MessageSendStateEvent;

// Carries what the chat connection reports (arriving messages, send states, presence changes,
// server notices) onto the UI thread, decides there what becomes of an arriving message, and
// dispatches to the modules. It also keeps the connection's whitespace keep-alive, applies the
// user's own presence and announces the client's acknowledgement support.
class XmppUiDelegate : public wxEvtHandler
{
public:
    static constexpr std::chrono::milliseconds DefaultKeepAlivePeriod{15000};

    explicit XmppUiDelegate(MainUi* mainUi);
    ~XmppUiDelegate() override;

    // Any thread: an arriving message, handed to the UI thread in order with the others.
    void ReceiveMessage(const Message& message);
    void SetUserStatus(UserStatus::Status show);
    void NotifyUserChanged(const wxString& jid);
    void SendMessageAck();
    void SendNoticeAck();
    // The gap before a message, read from the store without waiting for it, pulled if there is one.
    void PullMissingMessages(const wxString& from, const wxString& previousSeq, const wxString& seq);
    // Any thread: pulls what lies between the newest stored sequence number and the previous
    // one, if any.
    static void PullAfterStored(const wxString& from, const wxString& stored, const wxString& previousSeq,
                         const wxString& seq);

    void StartKeepAlive();
    void StopKeepAlive();
    bool IsKeepAliveRunning() const { return keepAliveTimer_.IsRunning(); }
    void SetKeepAlivePeriod(std::chrono::milliseconds period) { keepAlivePeriod_ = period; }
    std::chrono::milliseconds GetKeepAlivePeriod() const { return keepAlivePeriod_; }

private:
    void RegisterEngineCallbacks();
    void OnMessage(Message& message);
    // Stores a new message; false for a repeat, which is dropped.
    bool StoreUnlessRepeated(const Message& message);
    bool IsShown(Message& message);
    void OnSendState(MessageSendStateEvent& event);
    void OnIqNotice(IqNoticeMessageEvent& event);
    void OnKeepAliveTimer(wxTimerEvent& event);
    bool Dispatch(int target, UiCommand command);

    MainUi* mainUi_;
    std::chrono::milliseconds keepAlivePeriod_ = DefaultKeepAlivePeriod;
    wxTimer keepAliveTimer_;
    UserChangeSlices userChanges_;
    MessageSlices messages_;
};
