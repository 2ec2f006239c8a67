#pragma once

#include <optional>

#include <wx/datetime.h>
#include <wx/event.h>

#include "HttpMessage.h"
#include "delegates/EventTargetHandle.h"

class AnimationLoadEvent;
class FileDownloadEvent;
class FileUploadEvent;
class HttpUiDelegate;
class UiUpdateBase;
class wxWindow;

// Builds and posts the chat window's requests, each answered to the owner's module as
// UI_CMD_HTTP_ANSWER (file transfers as UI_CMD_FILE_ANSWER). It also starts the owner's image transfers and
// hands their events to the owner when it shows pictures (`ImageTransferSink`). It keeps no
// state between requests.
class HttpTranscationDelegate : public wxEvtHandler
{
public:
    HttpTranscationDelegate();
    ~HttpTranscationDelegate() override;
    HttpTranscationDelegate(const HttpTranscationDelegate&) = delete;
    HttpTranscationDelegate& operator=(const HttpTranscationDelegate&) = delete;

    // Written by the owner right after it built the request builder.
    void SetOwner(UiUpdateBase* owner) { owner_ = owner; }
    UiUpdateBase* GetOwner() const { return owner_; }
    // Image transfers still running report into nothing from now on.
    void Detach();

    void InsertSuggestion(wxWindow* dialog, const wxString& content, const wxString& contact);
    void InsertFriendsInfo(const wxString& friendJid, int groupType, int groupOrigin);
    void UpdateFriendsInfo(const wxString& friendJid, int groupType, int groupOrigin);
    void DeleteFriendsInfo(const wxString& friendJid, int groupType);
    void QueryBuyerInfoByNickname(const wxString& nickname);
    void QueryBuyerInfoByOrderId(const wxString& orderId);
    void GetServedInfo(const wxString& servedJid, const wxString& serverJid);
    void GetProductInfo(const wxString& servedJid, const wxString& serverJid);
    void UpdateStarMark(const wxString& servedJid, int starMark);
    // Offers the buyer to a colleague; the transfer id, the note and the chosen group's serve
    // type and id stay on the request, so the answer names the colleague's group as chosen.
    void PutShift(const wxString& serverJid, const wxString& servedJid, const wxString& newServerJid,
                  const wxString& transferId, const wxString& inputText, const wxString& shiftServeType,
                  const wxString& shiftGroupId);
    // Answers a colleague's offer: `status` "1" takes the buyer over, "0" refuses. The note
    // and the two offer details stay on the request for the answer.
    void TakeShift(const wxString& serverJid, const wxString& oldServerJid, const wxString& servedJid,
                   const wxString& inputText, const wxString& shiftServeType, const wxString& shiftGroupId,
                   const wxString& status);
    void GetBuyerSimpleOrderInfo(const wxString& userJid, const wxString& orderId, const wxString& msgItemId);
    void GetUserLastLoginDevice(const wxString& userJid, const wxString& device);
    // Ends the service of a buyer on the IM server; `needClose` rides along for the answer,
    // which closes the conversation when it is set.
    void QueryServeRelation(const wxString& servedJid, bool needClose);
    // Tells the allocation how many buyers the merchant serves now.
    void ChangeSellerServiceNum(int buyers);

    // History pages of a conversation: the shop's form for a buyer (own id type above the
    // peer's), the personal form for a colleague; nothing for a peer the registry lacks.
    void QueryMessagePageCount(const wxString& peerJid, const wxDateTime& beginTime);
    void QueryMessagePage(const wxString& peerJid, const wxDateTime& beginTime, int page);
    void QueryMessagePageCountWithKeyword(const wxString& peerJid, const wxString& keyword,
                                          const wxDateTime& beginTime);
    void QueryMessagePageWithKeyword(const wxString& peerJid, const wxString& keyword, const wxDateTime& beginTime,
                                     int page);
    void QueryGroupMessagePageCount(const wxString& peerJid, const wxString& groupId, int idType,
                                    const wxString& keyword, const wxDateTime& beginTime, int searchFlag);
    void QueryGroupMessagePage(const wxString& peerJid, const wxString& groupId, int idType, const wxString& keyword,
                               const wxDateTime& beginTime, int page, int searchFlag);
    void QueryPersonalMessagePageCount(const wxString& ownJid, const wxString& peerJid, const wxString& keyword,
                                       const wxDateTime& beginTime, int searchFlag);
    void QueryPersonalMessagePage(const wxString& ownJid, const wxString& peerJid, const wxString& keyword,
                                  const wxDateTime& beginTime, int page, int searchFlag);

    // Messages by sequence id: the newest three when the peer has nothing unread, else those
    // after the last one held. Each answers whether it asked.
    bool QueryUnreadMessages(const wxString& peerJid);
    bool QueryMessagesAfterLastSeq(const wxString& peerJid, bool atEnd);
    void QueryDiffMessage(const wxString& peerJid, const wxString& beginSeq, bool withBegin, bool reverse,
                          bool atEnd);
    void QueryLatestMessages(const wxString& peerJid);

    void DownloadFile(const wxString& url, const wxString& localPath);
    void DownloadImage(const wxString& url);
    void UploadImage(const wxString& localPath);

private:
    struct HistoryQuery
    {
        wxString peerJid;
        wxString keyword;
        wxDateTime beginTime;
        std::optional<int> page;
        int searchFlag = 0;
    };

    HttpMessage* Create(MSG_TYPE type, const wxString& address);
    void Post(HttpMessage* message, IMsgResult* parser);
    void FriendRequest(MSG_TYPE type, const wxString& address, const wxString& friendJid, int groupType,
                       int groupOrigin);
    void BuyerLookup(const wxString& address, const wxString& key, const wxString& value);
    void PostHistory(const HistoryQuery& query);
    static void AddHistoryFilters(HttpMessage* message, const wxString& keyword, const wxDateTime& beginTime);

    void OnFileUpload(FileUploadEvent& event);
    void OnFileDownload(FileDownloadEvent& event);
    void OnAnimationLoad(AnimationLoadEvent& event);

    UiUpdateBase* owner_ = nullptr;
    HttpUiDelegate* http_;
    EventTargetHandle events_;
};
