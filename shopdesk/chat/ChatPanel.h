#pragma once

#include <deque>
#include <memory>

#include <wx/panel.h>

#include "Message.h"

class AnimationLoadEvent;
class FileDownloadEvent;
class FileUploadEvent;
class HttpTranscationDelegate;
class MessageEditCtrl;
class MessageHistoryWindow;
class UiParam;
class UiUpdateBase;
class UserInfo;

// The conversation with one peer in the centre of the chat window: its history above the
// editor. The chat window creates it, hands it every message of the bus and the messages
// that arrive for its peer, and destroys it with the conversation.
class ChatPanel : public wxPanel
{
public:
    // Right-column modes: which window the chat window shows beside the panel.
    static constexpr int PhraseColumn = 1;
    static constexpr int InformationColumn = 3;
    static constexpr int NoUserColumn = 4;

    explicit ChatPanel(wxWindow* parent);
    ~ChatPanel() override;

    // The two cells hold the chat window's module; the request builder is the window's.
    void SetOwnerCells(UiUpdateBase** first, UiUpdateBase** second);
    void SetTranscationDelegate(HttpTranscationDelegate* delegate) { transcation_ = delegate; }
    // The peer with its record; `SetUserJid` alone names a peer nobody knows.
    void SetUser(const std::shared_ptr<UserInfo>& user);
    void SetUserJid(const wxString& jid);
    wxString GetUserJid() const { return userJid_; }
    bool HasUser() const { return user_ != nullptr; }

    // One message of the chat window's bus, after the window's own handler.
    virtual bool Update(UiParam* param);
    void DeliverMessages(const std::deque<Message>& messages);
    void DisableAll();

    void OnFileUpload(FileUploadEvent& event);
    void OnFileDownload(FileDownloadEvent& event);
    void OnAnimationLoad(AnimationLoadEvent& event);

    // 1 while a file of this conversation is on its way up.
    int GetUploadState() const { return uploadState_; }
    void SetUploadState(int state) { uploadState_ = state; }
    bool IsUploading() const { return uploadState_ == 1; }
    void CancelUpload();

    int GetRightColumnMode() const { return rightColumnMode_; }
    void SetRightColumnMode(int mode) { rightColumnMode_ = mode; }
    bool IsPeerWriting() const { return peerWriting_; }
    void SetPeerWriting(bool writing) { peerWriting_ = writing; }

    // The editor's enter mode and the send button's tooltip.
    void SetEnterMode(int mode, const wxString& tooltip);
    int GetEnterMode() const { return enterMode_; }
    void FocusEditor();
    void AddTextWithEmoji(const wxString& text);

    MessageHistoryWindow* GetHistoryView() const { return history_; }
    MessageEditCtrl* GetInputView() const { return input_; }

private:
    MessageHistoryWindow* history_;
    MessageEditCtrl* input_;
    UiUpdateBase** ownerCells_[2] = {nullptr, nullptr};
    HttpTranscationDelegate* transcation_ = nullptr;
    std::shared_ptr<UserInfo> user_;
    wxString userJid_;
    wxString sendTooltip_;
    int uploadState_ = 0;
    int rightColumnMode_ = InformationColumn;
    int enterMode_ = 1;
    bool peerWriting_ = false;
};
