/*
 * Engine callbacks may arrive on any thread, so each one becomes a queued wx event, and the
 * handlers of those events run on the UI thread. The module id stamped on a request or file at
 * creation routes its answer through the bus, and the handler then deletes it. Completions given
 * to the engine go through the shared gate instead of pointing at this object. User changes take
 * another path: they gather in a sliced hand-over that calls `NotifyUserInfo`.
 */
#include "delegates/HttpUiDelegate.h"

#include <memory>

#include "bus/HttpFileMessageEvent.h"
#include "bus/HttpMessageEvent.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamHttpFile.h"
#include "bus/UiUpdateBase.h"
#include "bus/UserPayload.h"
#include "delegates/MainUi.h"

HttpUiDelegate::HttpUiDelegate(MainUi* mainUi)
    : mainUi_(mainUi)
    , keepAliveTimer_(this)
    , userChanges_([this](const wxString& jid) { NotifyUserInfo(jid); })
{
    IMClient* client = IMClient::Instance();
    client->SetUserInfoCallback([this](wxString jid) { UserInfoCallback(jid); });
    // Requests the engine posts by itself for the GUI (the message puller's) come back here.
    client->SetHttpMsgCallback(BoundMessageCallback());
    Bind(wxEVT_TIMER, &HttpUiDelegate::OnKeepAliveTimer, this, keepAliveTimer_.GetId());
    Bind(HTTP_MESSAGE_EVENT, &HttpUiDelegate::OnHttpMessage, this);
    Bind(HTTP_FILE_MESSAGE_EVENT, &HttpUiDelegate::OnHttpFileMessage, this);
}

HttpUiDelegate::~HttpUiDelegate()
{
    keepAliveTimer_.Stop();
    // Completions already handed out share ownership of the gate and may be called after this
    // object is gone, so it is closed while the delegate is still whole.
    gate_->Close();
    IMClient* client = IMClient::Instance();
    // This callback captures `this` directly, not the gate, so the engine must let go of it before
    // the members are destroyed.
    client->SetUserInfoCallback(nullptr);
    client->SetHttpMsgCallback(nullptr);
    Unbind(wxEVT_TIMER, &HttpUiDelegate::OnKeepAliveTimer, this, keepAliveTimer_.GetId());
    Unbind(HTTP_MESSAGE_EVENT, &HttpUiDelegate::OnHttpMessage, this);
    Unbind(HTTP_FILE_MESSAGE_EVENT, &HttpUiDelegate::OnHttpFileMessage, this);
}

HttpMessage* HttpUiDelegate::CreateHttpMessage(UiUpdateBase* sender, MSG_TYPE type)
{
    auto* message = new HttpMessage(type);
    message->SetUiId(sender ? sender->GetModuleId() : 0);
    message->SetUniqueToUi(false);
    return message;
}

void HttpUiDelegate::PostHttpMessage(IMsg* message)
{
    // An empty cookie makes the engine send the login cookie.
    IMClient::Instance()->PostHttpMsg(message, BoundMessageCallback(), wxString());
}

void HttpUiDelegate::HttpMessageCallback(IMsg* message)
{
    // `QueueEvent` takes the event and deletes it after handling. The message inside is a bare
    // pointer, which `OnHttpMessage` takes over and frees.
    auto* event = new HttpMessageEvent(wxID_ANY, HTTP_MESSAGE_EVENT);
    event->SetMessage(message);
    QueueEvent(event);
}

IMClient::HttpMsgCallback HttpUiDelegate::BoundMessageCallback()
{
    // The copied shared pointer keeps the gate alive as long as the engine holds the completion,
    // even past this delegate.
    return [gate = gate_](IMsg* message) { gate->PassMessage(message); };
}

HttpFile* HttpUiDelegate::CreateHttpFile(UiUpdateBase* sender, HttpFileType type)
{
    auto* file = new HttpFile(type);
    file->SetUiId(sender ? sender->GetModuleId() : 0);
    return file;
}

void HttpUiDelegate::UploadHttpFile(IHttpFile* file)
{
    IMClient::Instance()->GetHttpFileManager()->UploadHttpFile(file, BoundFileCallback());
}

void HttpUiDelegate::HttpFileCallback(IHttpFile* file)
{
    const std::shared_ptr<IHttpFileResult> result = file->GetResult();
    // A report dropped here leaves the file undeleted; only an ended transfer passes to
    // `OnHttpFileMessage`, which frees it.
    if (!result || result->GetStatus() != IHttpFileResult::Ended)
        return;
    auto* event = new HttpFileMessageEvent(wxID_ANY, HTTP_FILE_MESSAGE_EVENT);
    event->SetFile(file);
    QueueEvent(event);
}

::HttpFileCallback HttpUiDelegate::BoundFileCallback()
{
    return [gate = gate_](IHttpFile* file) { gate->PassFile(file); };
}

void HttpUiDelegate::StartKeepAlive()
{
    // The timer repeats: the default 50000 ms gives one call every 50 seconds until it is stopped.
    // Starting it while it runs restarts the period.
    keepAliveTimer_.Start(static_cast<int>(keepAlivePeriod_.count()));
}

void HttpUiDelegate::StopKeepAlive()
{
    keepAliveTimer_.Stop();
}

void HttpUiDelegate::OnHttpMessage(HttpMessageEvent& event)
{
    // Freed whatever the module does: it must not keep the answer.
    const std::unique_ptr<IMsg> answer(event.GetMessage());
    if (!answer)
        return;
    // The parameter lives on the stack and points at the answer. That works because dispatch is
    // synchronous, and because `MainUi::CanWait` refuses subclasses of `UiParam`, so this message
    // is never held for later.
    UiParamHttp param({answer->GetUiId(), UI_CMD_HTTP_ANSWER}, answer.get());
    mainUi_->Dispatch(&param);
}

void HttpUiDelegate::OnHttpFileMessage(HttpFileMessageEvent& event)
{
    const std::unique_ptr<IHttpFile> file(event.GetFile());
    if (!file)
        return;
    UiParamHttpFile param({file->GetUiId(), UI_CMD_FILE_ANSWER}, file.get());
    mainUi_->Dispatch(&param);
}

void HttpUiDelegate::NotifyUserInfo(const wxString& jid)
{
    // One jid makes three messages, each in a fresh parameter. The answers are ignored, so a
    // window that is not there does not keep the others from being told.
    for (const auto& [target, command] : {std::pair{UI_CHAT_WINDOW, UI_CMD_USER_CHANGED},
                                          std::pair{UI_MAIN_BAR, UI_CMD_USER_CHANGED},
                                          std::pair{UI_CHAT_WINDOW, UI_CMD_USER_INFO}})
    {
        UiParam param({target, command});
        UserPayload{jid}.WriteTo(param);
        mainUi_->Dispatch(&param);
    }
}

void HttpUiDelegate::OnKeepAliveTimer(wxTimerEvent&)
{
    IMClient::Instance()->KeepHttpAlive();
}

void HttpUiDelegate::UserInfoCallback(const wxString& jid)
{
    userChanges_.Add(jid);
}
