#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/any.h>
#include <wx/string.h>

#include "AckManager.h"
#include "ConnManager.h"
#include "ErrorStatus.h"
#include "FileTransferStatus.h"
#include "HttpFileManager.h"
#include "HttpLoginUserInfo.h"
#include "IQManager.h"
#include "ImageManager.h"
#include "IXmppPresenceStatus.h"
#include "KeyWordReplyManager.h"
#include "LoginMananger.h"
#include "LoginStatus.h"
#include "MessageManager.h"
#include "MultiTerminalSyncDatabase.h"
#include "PresenceManager.h"
#include "Semaphore.h"
#include "WorkerBase.h"
#include "XmppApp.h"

class HttpUserTaskBase;
class IMHttpUserTaskResultBase;
class IMsg;
class PendingHttpMsg;
class UserFolderNames;
class UserInfo;
class UserTaskResultBase;
namespace CoreXmpp
{
class XmppLog4cplusStream;
}

// The one object through which the GUI program drives the engine. It owns the engine's
// long-lived services, starts and stops the engine's threads, keeps the GUI program's
// callbacks and dispatches every HTTP API request. Its two worker threads are the engine's
// workers: HTTP replies, the login sequence and other engine jobs run on them.
class IMClient : public WorkerBase
{
public:
    using StatusCallback = std::function<void(ErrorStatus, wxAny)>;
    using JidCallback = std::function<void(wxString)>;
    using HttpMsgCallback = std::function<void(IMsg*)>;
    using SocketErrorCallback = std::function<void(int)>;
    using LoginCallback = std::function<void(LoginStatus, wxAny)>;

    static constexpr std::chrono::milliseconds DefaultStopPause{1000};

    // Built on the first call, on the UI thread at start-up; lives until the library unloads.
    static IMClient* Instance();

    // Stops nothing: callers call Stop first.
    ~IMClient() override;

    // Starts the engine workers and the connection thread, after stopping whatever ran. False
    // when the workers could not be started.
    bool Start();
    // Ends every engine thread but the XMPP thread and drops the logged-in state. Safe when
    // nothing runs; never call it from an engine thread.
    void Stop();

    // Each setter replaces the stored callback; an empty one becomes a do-nothing callback.
    void SetUserInfoCallback(JidCallback callback);
    void SetUserStatusCallback(JidCallback callback);
    void SetResponseCodeCallback(StatusCallback callback);
    void SetStateErrorCallback(StatusCallback callback);
    // Kept only: nothing in the engine reports socket errors this way.
    void SetXmppSocketErrorCallback(SocketErrorCallback callback);

    // Sends the request and hands the message back through `completion`, exactly once, on an
    // engine worker: with the parsed reply, or with the error text in its reply parser. The
    // completion frees the message. A cookie, when given, goes out in the Cookie header.
    // Answers the request's task, through which the caller may cancel it (empty when the
    // message has no reply parser and nothing was sent).
    std::weak_ptr<HttpUserTaskBase> PostHttpMsg(IMsg* message, HttpMsgCallback completion,
                                                const wxString& cookie = wxString());
    // True when the reply ends the login (response code 505 to 511) and the response code
    // callback was told so.
    bool ProcessResponseCode(const IMHttpUserTaskResultBase* result);
    // The keep-alive request; the GUI program calls it every 50 seconds while logged in.
    void KeepHttpAlive();
    // True once a phone login had to go through the IM server's proxy route; the GUI program
    // sends its own platform requests that way then.
    bool UseProxyForHttps() const { return loginManager_.UseProxy(); }

    // Starts a login and returns at once; everything else is reported through `callback`,
    // on engine threads: the HTTP steps, then LOGIN_CONNECTED once the first XMPP connection
    // is open (or LOGIN_FAILED when no address could be reached).
    void Login(LoginUserInfo& user, LoginCallback callback);
    // The seller login, after LOGIN_PHONE_DONE (and the GUI program's phone check).
    void LoginHttp();
    // Goes on with a login that LOGIN_ELSEWHERE interrupted, once the user chose to.
    void LoginHttpSuccess();
    // Points the log at the user's encrypted log file (configured from "log.cfg" in the
    // working folder) and starts the upload of the logs of other days. `logName` is the user's
    // bare JID.
    void InitLogSystem(wxString logName, wxString uploadToken);
    // Copies of the account of the current login and of its seller-login reply.
    LoginUserInfo GetLoginUser() const { return loginManager_.GetLoginUser(); }
    HttpLoginUserInfo GetSuspendUserInfo() const { return loginManager_.GetHttpLoginUser(); }

    // The older staff login: nothing in the client uses it. LoginKf sends the staff login of
    // a service-staff account (the platform login for any other kind) and drops its reply.
    void LoginKf(LoginUserInfo& user, LoginCallback callback);
    // Cancels the staff login request, if one is pending.
    void Cancel();
    void LoginContinue(LoginCallback callback);
    void LoginContinue2(LoginCallback callback);
    void LoginKfContinue(LoginCallback callback);

    // Opens the XMPP connection of a seller-login reply: the full JID (the reply's user JID,
    // with "/", the token, "_" and "WindowsDesktop" when it has no resource), the encrypted
    // XMPP password and one connection entry per server address of the reply. The login
    // sequence calls it once the HTTP login has succeeded.
    void ConnectXmpp(const HttpLoginUserInfo& reply);
    // Asks the IM server for fresh XMPP server addresses; the connection manager calls it when
    // its reconnection passes are used up.
    void GetServerIps();
    // The first XMPP connection of the login is open and not lost.
    bool IsConnected() const;
    // The login reached the XMPP connection and has not been stopped (connected or
    // reconnecting).
    bool IsLoginSucceeded() const;

    // How long a posted request may take; tests shorten it.
    void SetHttpTimeout(std::chrono::milliseconds timeout) { httpTimeout_ = timeout; }
    std::chrono::milliseconds GetHttpTimeout() const { return httpTimeout_; }
    // The pause that ends every Stop; tests shorten it.
    void SetStopPause(std::chrono::milliseconds pause) { stopPause_ = pause; }
    std::chrono::milliseconds GetStopPause() const { return stopPause_; }
    KeyWordReplyManager* GetKeyWordReplyManager() { return &keyWordReplyManager_; }

    // The connection thread's waits; tests shorten them. Only while the engine is stopped.
    void SetConnectionWaits(const ConnThread::Waits& waits) { connManager_.SetWaits(waits); }

    // File and image transfers return at once. Their callbacks run on the file or image
    // workers, except that a file already on disk is reported at once on the caller's thread.

    // With `image` the picture goes into the image cache and the payload of status 1 is the
    // URL; `animated` is told when it turns out to be animated, and `useProxy` is not used.
    // Without it the body is downloaded into memory (the payload is a wxInputStream* that the
    // receiver deletes), through the IM server's proxy route when `useProxy` is set, and
    // `animated` is never called.
    void DownloadImage(const wxString& url, bool image, DownloadCallback done,
                       ImageManager::AnimationCallback animated, bool useProxy);
    void DownloadImage(const wxString& url, bool image, DownloadCallback done, bool useProxy);
    // To a new temporary file.
    void DownloadFile(const wxString& url, DownloadCallback done);
    // To `localPath`; the file is remembered under its URL.
    void DownloadFileEx(const wxString& url, const wxString& localPath, DownloadCallback done);
    // To `requestPath` on `server` (empty: the file server); the uploaded file is remembered
    // under its new remote URL.
    void UploadFile(const wxString& filePath, const wxString& requestPath, UploadCallback done,
                    const wxString& server, std::map<wxString, wxString> fields);
    // Into the image cache under its new remote URL.
    void UploadImage(const wxString& localPath, UploadCallback done, ImageManager::AnimationCallback animated);
    // The image cache, as the message views read it.
    bool IsAnimation(const wxString& name);
    wxImage GetImage(const wxString& name, int maxWidth, int maxHeight, wxImage* unscaled = nullptr);
    bool GetAnimation(const wxString& name, wxString& localPath, wxAnimation& animation, std::vector<int>& delays);
    RemoteImageManagerBase* GetRemoteImageManager();
    HttpFileManager* GetHttpFileManager() { return &httpFileManager_; }

    // Asks for the user's details; the user info callback is told once the record is updated.
    void QueryUserInfo(const wxString& jid);
    // Asks again for the recent contacts of the last 15 days.
    void QueryRecentContacts();
    // Registers a user the registry does not know yet and asks for the details.
    void AddUser(const wxString& jid);
    // Records a contact's presence and tells the user status callback; a presence of the
    // user's own account, from any device, is ignored.
    void ProcessXmppPresenceStatus(const CoreXmpp::IXmppPresenceStatus& status);
    // Writes the changed settings back on an engine worker.
    void SaveUserSettings();
    // The message store of whichever user is logged in: the copy carries no state.
    MultiTerminalSyncDatabase GetMultiTerminalSyncDatabase() const { return multiTerminalSyncDatabase_; }
    // Stores and sends a chat message with ack tracking; false, with nothing stored or sent,
    // unless the connection is open.
    bool SendMessageW(const Message& message);
    // Text written to the stream unchanged (the GUI program's keep-alive blank); not gated on
    // the connection. False for an empty text.
    bool SendRaw(const wxString& text);
    // A request for missed messages: sent at most four times, then handed to the HTTP message
    // callback.
    void PostPuller(IMsg* message);
    void SetHttpMsgCallback(HttpMsgCallback callback);
    // The chat messages: their callbacks, the send count and Start for the login sequence.
    MessageManager* GetMessageManager() { return &messageManager_; }
    // Server notices: received ones go to the callback on the XMPP thread; the client's own
    // are queued for the notice sender, which runs from the login until Stop.
    void SetIQNoticeCallback(IQManager::IqNoticeCallback callback);
    void SendIQNotice(IQNotice& notice);
    // Sent at once on the caller's thread; the GUI program sends both after every login.
    void SendIQMessageAck(IqMessageAckInfo& info);
    void SendIQNoticeAck(IqNoticeMessageAckInfo& info);
    // Broadcast by the presence sender (dropped while it does not run) until acknowledged.
    void SendUserStatus(UserStatus::Status status);
    // To one contact at once, without ack.
    void SendUserStatusDirected(wxString jid, UserStatus::Status status);
    // The GUI program starts and stops the presence sender through it.
    PresenceManager* GetPresenceSendManager() { return &presenceManager_; }

private:
    IMClient();

    void ProcessHttpMsg(PendingHttpMsg& pending);
    void WriteErrorText(PendingHttpMsg& pending, const UserTaskResultBase& result) const;
    void ProcessKeepHttpAlive(const std::shared_ptr<HttpUserTaskBase>& task);
    StatusCallback ResponseCodeCallback();
    void ProcessHttpMessage(IMsg* message);
    std::vector<ConnConfig> BuildConnConfigs(const HttpLoginUserInfo& reply) const;
    // The presence comes from the logged-in account, on this or another device.
    bool IsOwnAccount(const std::string& jid) const;
    // The caller's cookie, else the login's cookie; the sister site's image server is another
    // host and never gets the platform's login cookie.
    wxString CookieFor(IMsg* message, const wxString& cookie) const;
    void OnHttpLoginSuccess();
    // False, with the login reported failed, when the reply's JID cannot name the user's files.
    bool OpenUserData(const UserFolderNames& names);
    void FillUserRegistry(const HttpLoginUserInfo& login, const std::shared_ptr<UserInfo>& user);
    void StartLoginThreads();
    static void TrimMessageSyncStore();
    void ReportLogin(LoginStatus status, const wxAny& payload);
    void StartStaffLogin(const std::shared_ptr<HttpUserTaskBase>& task);

    Semaphore stopPauseSemaphore_;
    // Whether Start ran since the last Stop: a client never started has nothing to stop, and
    // the program's first window must not wait for the stop's pause.
    std::atomic<bool> running_{false};
    std::chrono::milliseconds stopPause_ = DefaultStopPause;
    std::chrono::milliseconds httpTimeout_;
    JidCallback userInfoCallback_;
    JidCallback userStatusCallback_;
    StatusCallback responseCodeCallback_;
    std::mutex callbackLock_;
    HttpFileManager httpFileManager_;
    KeyWordReplyManager keyWordReplyManager_;
    SocketErrorCallback xmppSocketErrorCallback_;
    AckManager ackManager_;
    ConnManager connManager_;
    MessageManager messageManager_;
    // The login's connection identity, written by ConnectXmpp on an engine worker.
    mutable std::mutex loginLock_;
    wxString fullJid_;
    wxString xmppPassword_;
    MultiTerminalSyncDatabase multiTerminalSyncDatabase_;
    PresenceManager presenceManager_;
    IQManager iqManager_;
    // The GUI program's login callback and the login's log stream, written at each login.
    LoginCallback loginCallback_;
    std::unique_ptr<CoreXmpp::XmppLog4cplusStream> xmppLogStream_;
    std::shared_ptr<HttpUserTaskBase> pendingStaffLogin_;
    LoginUserInfo staffLoginUser_;
    LoginMananger loginManager_;
    // Last, so that it is destroyed first: its XMPP thread calls into the members above.
    XmppApp xmppApp_;
};
