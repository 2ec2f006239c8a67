#pragma once

#include <chrono>
#include <memory>

#include <wx/event.h>
#include <wx/timer.h>

#include "HttpFile.h"
#include "HttpMessage.h"
#include "IMClient.h"
#include "delegates/HttpAnswerGate.h"
#include "delegates/UserChangeSlices.h"

class HttpFileMessageEvent;
class HttpMessageEvent;
class MainUi;
class UiUpdateBase;

// Carries the engine's HTTP answers, finished file transfers and user-information reports
// onto the UI thread and dispatches them to the modules that asked. Requests and transfers
// it created come back to it exactly once; it deletes each after its dispatch, whether or not
// the asking module still exists. It also keeps the HTTP login alive while logged in.
class HttpUiDelegate : public wxEvtHandler
{
public:
    static constexpr std::chrono::milliseconds DefaultKeepAlivePeriod{50000};

    explicit HttpUiDelegate(MainUi* mainUi);
    ~HttpUiDelegate() override;
    HttpUiDelegate(const HttpUiDelegate&) = delete;
    HttpUiDelegate& operator=(const HttpUiDelegate&) = delete;

    // A request bound to the sender's module id (0 without a sender: the answer then reaches
    // no module). The caller owns it until it posts it.
    HttpMessage* CreateHttpMessage(UiUpdateBase* sender, MSG_TYPE type);
    // Hands the request to the engine with the login cookie; it comes back as UI_CMD_HTTP_ANSWER.
    void PostHttpMessage(IMsg* message);
    // Any thread: queues the answered request for dispatch on the UI thread.
    void HttpMessageCallback(IMsg* message);
    // The engine's completion for requests posted elsewhere that must come back here.
    IMClient::HttpMsgCallback BoundMessageCallback();

    // A transfer bound to the sender's module id; the caller owns it until it starts it.
    HttpFile* CreateHttpFile(UiUpdateBase* sender, HttpFileType type);
    // Starts the upload; it comes back as UI_CMD_FILE_ANSWER once it has ended.
    void UploadHttpFile(IHttpFile* file);
    // Any thread: queues the transfer once it has ended; begin and progress reports are not
    // passed on.
    void HttpFileCallback(IHttpFile* file);
    // The completion for downloads started elsewhere that must come back as UI_CMD_FILE_ANSWER.
    ::HttpFileCallback BoundFileCallback();

    // Any thread: the engine's report that a user's details changed, handed to the windows in
    // slices (UserChangeSlices).
    void UserInfoCallback(const wxString& jid);

    // The keep-alive runs between login and logout.
    void StartKeepAlive();
    void StopKeepAlive();
    bool IsKeepingAlive() const { return keepAliveTimer_.IsRunning(); }
    // Tests shorten it; takes effect at the next start.
    void SetKeepAlivePeriod(std::chrono::milliseconds period) { keepAlivePeriod_ = period; }
    std::chrono::milliseconds GetKeepAlivePeriod() const { return keepAlivePeriod_; }

private:
    void OnHttpMessage(HttpMessageEvent& event);
    void OnHttpFileMessage(HttpFileMessageEvent& event);
    void NotifyUserInfo(const wxString& jid);
    void OnKeepAliveTimer(wxTimerEvent& event);

    MainUi* mainUi_;
    std::shared_ptr<HttpAnswerGate> gate_ = std::make_shared<HttpAnswerGate>(this);
    std::chrono::milliseconds keepAlivePeriod_ = DefaultKeepAlivePeriod;
    wxTimer keepAliveTimer_;
    UserChangeSlices userChanges_;
};
