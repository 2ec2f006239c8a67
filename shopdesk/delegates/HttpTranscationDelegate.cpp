#include "HttpTranscationDelegate.h"

#include <memory>

#include "AnimationLoadEvent.h"
#include "FileDownloadEvent.h"
#include "FileUploadEvent.h"
#include "GroupMessageHistoryPageQueryResult.h"
#include "GroupMessageHistoryQueryResult.h"
#include "GuiMsgTypes.h"
#include "HttpFileDownloadResult.h"
#include "HttpResultFriends.h"
#include "HttpResultGetLastDevice.h"
#include "HttpResultQueryOrderInfo.h"
#include "HttpResultRegisterTransfer.h"
#include "HttpResultServeRelation.h"
#include "HttpResultTakeTransfer.h"
#include "HttpUiDelegate.h"
#include "IMClient.h"
#include "ImageTransferSink.h"
#include "MainUi.h"
#include "MessageHistoryPageQueryResult.h"
#include "MessageHistoryQueryResult.h"
#include "MessageSellerHistoryQueryResult.h"
#include "SearchContactMessageResult.h"
#include "ServiceGetProductsInfoResult.h"
#include "ServiceGetServeInfoResult.h"
#include "SuggestionResult.h"
#include "UiUpdateBase.h"
#include "UpdateSignatureResult.h"
#include "UserInfo.h"
#include "UserManager.h"

namespace
{
const bool Sent = true;
const bool Kept = false;
const char* const TranscationHistoryRows = "60";
const char* const TranscationTimeFormat = "%Y-%m-%d %H:%M:%S";
const HttpFileType TranscationDownloadKind = 37;

// The signed-in user; an empty record when nobody is, so a request then names nobody.
std::shared_ptr<UserInfo> TranscationOwnUser()
{
    std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    return user ? user : std::make_shared<UserInfo>(wxString());
}

wxString TranscationFlag(bool set)
{
    return set ? "1" : "0";
}

// The first payload of a transfer report as text: a name or address, or the failure's number.
wxString TranscationPayloadText(const wxAny& payload)
{
    wxString text;
    if (payload.GetAs(&text))
        return text;
    int number = 0;
    if (payload.GetAs(&number))
        return wxString::Format("%d", number);
    return wxString();
}

ImageTransferSink* TranscationSinkOf(UiUpdateBase* owner)
{
    return dynamic_cast<ImageTransferSink*>(owner);
}
}

HttpTranscationDelegate::HttpTranscationDelegate()
    : http_(&MainUi::Instance()->GetHttpDelegate())
    , events_(this)
{
    Bind(FILE_UPLOAD_EVENT, &HttpTranscationDelegate::OnFileUpload, this);
    Bind(FILE_DOWNLOAD_EVENT, &HttpTranscationDelegate::OnFileDownload, this);
    Bind(ANIMATION_LOAD_EVENT, &HttpTranscationDelegate::OnAnimationLoad, this);
}

HttpTranscationDelegate::~HttpTranscationDelegate()
{
    // Image transfers still running report into nothing from now on.
    events_.Detach();
    Unbind(FILE_UPLOAD_EVENT, &HttpTranscationDelegate::OnFileUpload, this);
    Unbind(FILE_DOWNLOAD_EVENT, &HttpTranscationDelegate::OnFileDownload, this);
    Unbind(ANIMATION_LOAD_EVENT, &HttpTranscationDelegate::OnAnimationLoad, this);
}

HttpMessage* HttpTranscationDelegate::Create(MSG_TYPE type, const wxString& address)
{
    HttpMessage* message = http_->CreateHttpMessage(owner_, type);
    message->SetAddress(address);
    return message;
}

void HttpTranscationDelegate::Post(HttpMessage* message, IMsgResult* parser)
{
    message->SetMsgResult(parser);
    http_->PostHttpMessage(message);
}

void HttpTranscationDelegate::InsertSuggestion(wxWindow* dialog, const wxString& content, const wxString& contact)
{
    HttpMessage* message = Create(MSG_INSERT_SUGGESTION, "im/suggest/insertSuggestion");
    message->AddParam("userJid", TranscationOwnUser()->GetUserJid(), Sent);
    message->AddParam("type", "7", Sent);
    message->AddParam("content", content, Sent);
    message->AddParam("contact", contact, Sent);
    Post(message, new SuggestionResult(dialog));
}

void HttpTranscationDelegate::FriendRequest(MSG_TYPE type, const wxString& address, const wxString& friendJid,
                                            int groupType, int groupOrigin)
{
    HttpMessage* message = Create(type, address);
    message->AddParam("myJid", TranscationOwnUser()->GetUserJid(), Sent);
    message->AddParam("friendJid", friendJid, Sent);
    message->AddParam("groupType", wxString::Format("%d", groupType), Sent);
    message->AddParam("groupFrom", wxString::Format("%d", groupOrigin), Kept);
    message->AddParam("nickName", wxString(), Sent);
    Post(message, new HttpResultFriends());
}

void HttpTranscationDelegate::InsertFriendsInfo(const wxString& friendJid, int groupType, int groupOrigin)
{
    FriendRequest(MSG_INSERT_FRIEND, "im/friends/insertFriendsInfo", friendJid, groupType, groupOrigin);
}

void HttpTranscationDelegate::UpdateFriendsInfo(const wxString& friendJid, int groupType, int groupOrigin)
{
    FriendRequest(MSG_UPDATE_FRIEND, "im/friends/updateFriendsInfo", friendJid, groupType, groupOrigin);
}

void HttpTranscationDelegate::DeleteFriendsInfo(const wxString& friendJid, int groupType)
{
    HttpMessage* message = Create(MSG_DELETE_FRIEND, "im/friends/deleteFriendsInfo");
    message->AddParam("myJid", TranscationOwnUser()->GetUserJid(), Sent);
    message->AddParam("friendJid", friendJid, Sent);
    message->AddParam("groupType", wxString::Format("%d", groupType), Kept);
    Post(message, new HttpResultFriends());
}

void HttpTranscationDelegate::BuyerLookup(const wxString& address, const wxString& key, const wxString& value)
{
    HttpMessage* message = Create(MSG_SEARCH_BUYER, address);
    message->AddParam("sellerJid", TranscationOwnUser()->GetUserJid(), Sent);
    message->AddParam(key, value, Sent);
    Post(message, new SearchContactMessageResult());
}

void HttpTranscationDelegate::QueryBuyerInfoByNickname(const wxString& nickname)
{
    BuyerLookup("im/user/buyerInfoByNickname", "nickname", nickname);
}

void HttpTranscationDelegate::QueryBuyerInfoByOrderId(const wxString& orderId)
{
    BuyerLookup("im/user/buyerInfoByOrderId", "orderId", orderId);
}

void HttpTranscationDelegate::GetServedInfo(const wxString& servedJid, const wxString& serverJid)
{
    const std::shared_ptr<UserInfo> own = TranscationOwnUser();
    HttpMessage* message = Create(MSG_GET_SERVED_INFO, "im/seller/getServedInfo");
    message->AddParam("idType", wxString::Format("%d", own->GetIdType()), Sent);
    message->AddParam("servedJid", servedJid, Sent);
    message->AddParam("serverJid", serverJid, Sent);
    message->AddParam("busUid", own->GetForeignGroup(), Sent);
    if (const std::shared_ptr<UserInfo> served = UserManager::Instance()->GetUser(servedJid))
        message->AddParam("servedIdType", wxString::Format("%d", served->GetGuessedIdType()), Sent);
    Post(message, new ServiceGetServeInfoResult(servedJid));
}

void HttpTranscationDelegate::GetProductInfo(const wxString& servedJid, const wxString& serverJid)
{
    HttpMessage* message = Create(MSG_GET_PRODUCT_INFO, "im/seller/getProductInfo");
    message->AddParam("servedJid", servedJid, Sent);
    message->AddParam("serverJid", serverJid, Sent);
    Post(message, new ServiceGetProductsInfoResult(servedJid));
}

void HttpTranscationDelegate::UpdateStarMark(const wxString& servedJid, int starMark)
{
    HttpMessage* message = Create(MSG_UPDATE_STAR_MARK, "im/star/updateStarMark");
    message->AddParam("servedJid", servedJid, Sent);
    message->AddParam("serverJid", TranscationOwnUser()->GetUserJid(), Sent);
    message->AddParam("starMark", wxString::Format("%d", starMark), Sent);
    Post(message, new UpdateSignatureResult());
}

void HttpTranscationDelegate::PutShift(const wxString& serverJid, const wxString& servedJid,
                                       const wxString& newServerJid, const wxString& transferId,
                                       const wxString& inputText)
{
    HttpMessage* message = Create(MSG_PUT_SHIFT, "im/shift/putShift");
    message->AddParam("serverJid", serverJid, Sent);
    message->AddParam("servedJid", servedJid, Sent);
    message->AddParam("newServerJid", newServerJid, Sent);
    message->AddParam("Id", transferId, Kept);
    message->AddParam("inputText", inputText, Kept);
    Post(message, new HttpResultRegisterTransfer());
}

void HttpTranscationDelegate::TakeShift(const wxString& serverJid, const wxString& oldServerJid,
                                        const wxString& servedJid, const wxString& inputText,
                                        const wxString& shiftServeType, const wxString& shiftGroupId,
                                        const wxString& status)
{
    HttpMessage* message = Create(MSG_TAKE_SHIFT, "im/shift/takeShift");
    message->AddParam("serverJid", serverJid, Sent);
    message->AddParam("oldServerJid", oldServerJid, Sent);
    message->AddParam("servedJid", servedJid, Sent);
    // The server must tell a refusal from a take-over, so the answer travels with the request.
    message->AddParam("status", status, Sent);
    message->AddParam("inputText", inputText, Kept);
    message->AddParam("extendShiftServeType", shiftServeType, Kept);
    message->AddParam("extendShiftGroupId", shiftGroupId, Kept);
    Post(message, new HttpResultTakeTransfer());
}

void HttpTranscationDelegate::GetBuyerSimpleOrderInfo(const wxString& userJid, const wxString& orderId,
                                                      const wxString& msgItemId)
{
    HttpMessage* message = Create(MSG_GET_ORDER_INFO, "im/seller/getBuyerSimpleOrderInfo");
    message->AddParam("userJid", userJid, Sent);
    message->AddParam("orderId", orderId, Sent);
    message->AddParam("msgItemId", msgItemId, Sent);
    Post(message, new HttpResultQueryOrderInfo());
}

void HttpTranscationDelegate::GetUserLastLoginDevice(const wxString& userJid, const wxString& device)
{
    HttpMessage* message = Create(MSG_GET_LAST_DEVICE, "im/user/getUserLastLoginDevice");
    message->AddParam("userJid", userJid, Sent);
    message->AddParam("device", device, Sent);
    Post(message, new HttpResultGetLastDevice());
}

void HttpTranscationDelegate::QueryServeRelation(const wxString& servedJid, bool needClose)
{
    HttpMessage* message = Create(MSG_END_SERVICE, "im/serve/endService");
    message->AddParam("userJid", TranscationOwnUser()->GetUserJid(), Sent);
    message->AddParam("servedJid", servedJid, Sent);
    message->AddParam("needClose", needClose ? "1" : "", Kept);
    Post(message, new HttpResultServeRelation());
}

void HttpTranscationDelegate::QueryMessagePageCount(const wxString& peerJid, const wxDateTime& beginTime)
{
    PostHistory({peerJid, wxString(), beginTime, std::nullopt, 0});
}

void HttpTranscationDelegate::QueryMessagePage(const wxString& peerJid, const wxDateTime& beginTime, int page)
{
    PostHistory({peerJid, wxString(), beginTime, page, 0});
}

void HttpTranscationDelegate::QueryMessagePageCountWithKeyword(const wxString& peerJid, const wxString& keyword,
                                                               const wxDateTime& beginTime)
{
    PostHistory({peerJid, keyword, beginTime, std::nullopt, 1});
}

void HttpTranscationDelegate::QueryMessagePageWithKeyword(const wxString& peerJid, const wxString& keyword,
                                                          const wxDateTime& beginTime, int page)
{
    PostHistory({peerJid, keyword, beginTime, page, 1});
}

void HttpTranscationDelegate::PostHistory(const HistoryQuery& query)
{
    const std::shared_ptr<UserInfo> peer = UserManager::Instance()->GetUser(query.peerJid);
    if (!peer)
        return;
    const std::shared_ptr<UserInfo> own = TranscationOwnUser();
    if (own->GetIdType() > peer->GetIdType())
    {
        if (query.page)
            QueryGroupMessagePage(query.peerJid, own->GetForeignGroup(), own->GetIdType(), query.keyword,
                                  query.beginTime, *query.page, query.searchFlag);
        else
            QueryGroupMessagePageCount(query.peerJid, own->GetForeignGroup(), own->GetIdType(), query.keyword,
                                       query.beginTime, query.searchFlag);
        return;
    }
    // Plain personal history always starts from the beginning.
    const wxDateTime beginTime = query.searchFlag == 0 ? wxDateTime() : query.beginTime;
    if (query.page)
        QueryPersonalMessagePage(own->GetUserJid(), query.peerJid, query.keyword, beginTime, *query.page,
                                 query.searchFlag);
    else
        QueryPersonalMessagePageCount(own->GetUserJid(), query.peerJid, query.keyword, beginTime, query.searchFlag);
}

void HttpTranscationDelegate::AddHistoryFilters(HttpMessage* message, const wxString& keyword,
                                                const wxDateTime& beginTime)
{
    message->AddParam("maxRow", TranscationHistoryRows, Sent);
    if (!keyword.empty())
        message->AddParam("keyWord", keyword, Sent);
    if (beginTime.IsValid())
        message->AddParam("beginTime", beginTime.Format(TranscationTimeFormat), Sent);
}

void HttpTranscationDelegate::QueryGroupMessagePageCount(const wxString& peerJid, const wxString& groupId, int idType,
                                                         const wxString& keyword, const wxDateTime& beginTime,
                                                         int searchFlag)
{
    HttpMessage* message = Create(MSG_GROUP_HISTORY_PAGE_COUNT, "im/chatMessage/getGroupMessagePageCount");
    message->AddParam("userjid", peerJid, Sent);
    message->AddParam("groupId", groupId, Sent);
    message->AddParam("idtype", wxString::Format("%d", idType), Sent);
    AddHistoryFilters(message, keyword, beginTime);
    Post(message, new GroupMessageHistoryPageQueryResult(peerJid, searchFlag));
}

void HttpTranscationDelegate::QueryGroupMessagePage(const wxString& peerJid, const wxString& groupId, int idType,
                                                    const wxString& keyword, const wxDateTime& beginTime, int page,
                                                    int searchFlag)
{
    HttpMessage* message = Create(MSG_GROUP_HISTORY_PAGE, "im/chatMessage/queryGroupMessage");
    message->AddParam("userjid", peerJid, Sent);
    message->AddParam("groupId", groupId, Sent);
    message->AddParam("idtype", wxString::Format("%d", idType), Sent);
    AddHistoryFilters(message, keyword, beginTime);
    message->AddParam("nowPage", wxString::Format("%d", page), Sent);
    Post(message, new GroupMessageHistoryQueryResult(peerJid, searchFlag));
}

void HttpTranscationDelegate::QueryPersonalMessagePageCount(const wxString& ownJid, const wxString& peerJid,
                                                            const wxString& keyword, const wxDateTime& beginTime,
                                                            int searchFlag)
{
    HttpMessage* message = Create(MSG_HISTORY_PAGE_COUNT, "im/chatMessage/getMessagePageCount");
    message->AddParam("userjid1", ownJid, Sent);
    message->AddParam("userjid2", peerJid, Sent);
    AddHistoryFilters(message, keyword, beginTime);
    Post(message, new MessageHistoryPageQueryResult(peerJid, searchFlag));
}

void HttpTranscationDelegate::QueryPersonalMessagePage(const wxString& ownJid, const wxString& peerJid,
                                                       const wxString& keyword, const wxDateTime& beginTime, int page,
                                                       int searchFlag)
{
    HttpMessage* message = Create(MSG_HISTORY_PAGE, "im/chatMessage/queryMessage");
    message->AddParam("userjid1", ownJid, Sent);
    message->AddParam("userjid2", peerJid, Sent);
    AddHistoryFilters(message, keyword, beginTime);
    message->AddParam("nowPage", wxString::Format("%d", page), Sent);
    Post(message, new MessageHistoryQueryResult(peerJid, searchFlag));
}

void HttpTranscationDelegate::QueryUnreadMessages(const wxString& peerJid)
{
    const std::shared_ptr<UserInfo> peer = UserManager::Instance()->GetUser(peerJid);
    if (peer && !peer->GetHasUnReadMsg())
        QueryLatestMessages(peerJid);
}

void HttpTranscationDelegate::QueryMessagesAfterLastSeq(const wxString& peerJid, bool atEnd)
{
    const std::shared_ptr<UserInfo> peer = UserManager::Instance()->GetUser(peerJid);
    if (!peer || !peer->GetHasUnReadMsg())
        return;
    const wxString lastSeq = peer->GetLastSeq();
    QueryDiffMessage(peerJid, lastSeq, !lastSeq.empty(), atEnd, atEnd);
}

void HttpTranscationDelegate::QueryDiffMessage(const wxString& peerJid, const wxString& beginSeq, bool withBegin,
                                               bool reverse, bool atEnd)
{
    HttpMessage* message = Create(MSG_MESSAGES_AFTER_SEQ, "im/chatMessage/queryDiffMessage");
    message->UsePost(false);
    message->AddParam("userJid", peerJid, Sent);
    if (withBegin)
        message->AddParam("beginSeq", beginSeq, Sent);
    message->AddParam("maxCount", "20", Sent);
    message->AddParam("isReverse", TranscationFlag(reverse), Sent);
    message->AddParam("isAtEnd", TranscationFlag(atEnd), Kept);
    Post(message, new MessageSellerHistoryQueryResult(peerJid));
}

void HttpTranscationDelegate::QueryLatestMessages(const wxString& peerJid)
{
    HttpMessage* message = Create(MSG_LATEST_MESSAGES, "im/chatMessage/queryDiffMessage");
    message->UsePost(false);
    message->AddParam("userJid", peerJid, Sent);
    message->AddParam("maxCount", "3", Sent);
    message->AddParam("isReverse", "0", Sent);
    Post(message, new MessageSellerHistoryQueryResult(peerJid));
}

void HttpTranscationDelegate::DownloadFile(const wxString& url, const wxString& localPath)
{
    HttpFile* file = http_->CreateHttpFile(owner_, TranscationDownloadKind);
    file->SetFileUrl(url);
    file->SetFilePath(localPath);
    file->AddParam("file_download_type", "1", Kept);
    file->SetResult(std::make_shared<HttpFileDownloadResult>());
    IMClient::Instance()->GetHttpFileManager()->DownloadHttpFile(file, http_->BoundFileCallback());
}

void HttpTranscationDelegate::DownloadImage(const wxString& url)
{
    const EventTargetHandle events = events_;
    IMClient::Instance()->DownloadImage(
        url, true,
        [events](DownloadStatus status, const wxAny& payload) {
            auto* event = new FileDownloadEvent(wxID_ANY, FILE_DOWNLOAD_EVENT, status);
            event->SetUserJid(TranscationPayloadText(payload));
            events.Queue(event);
        },
        [events](const wxString& loaded) {
            auto* event = new AnimationLoadEvent(wxID_ANY, ANIMATION_LOAD_EVENT);
            event->SetUserJid(loaded);
            events.Queue(event);
        },
        false);
}

void HttpTranscationDelegate::UploadImage(const wxString& localPath)
{
    const EventTargetHandle events = events_;
    IMClient::Instance()->UploadImage(
        localPath,
        [events](UploadStatus status, const wxAny& first, const wxAny& second) {
            auto* event = new FileUploadEvent(wxID_ANY, FILE_UPLOAD_EVENT);
            event->SetStatus(status);
            if (status == UploadFinished)
                event->SetUserJid(TranscationPayloadText(first));
            event->SetSecondValue(TranscationPayloadText(second));
            events.Queue(event);
        },
        [events](const wxString& loaded) {
            auto* event = new AnimationLoadEvent(wxID_ANY, ANIMATION_LOAD_EVENT);
            event->SetUserJid(loaded);
            events.Queue(event);
        });
}

void HttpTranscationDelegate::OnFileUpload(FileUploadEvent& event)
{
    if (ImageTransferSink* sink = TranscationSinkOf(owner_))
        sink->OnFileUpload(event);
}

void HttpTranscationDelegate::OnFileDownload(FileDownloadEvent& event)
{
    if (ImageTransferSink* sink = TranscationSinkOf(owner_))
        sink->OnFileDownload(event);
}

void HttpTranscationDelegate::OnAnimationLoad(AnimationLoadEvent& event)
{
    if (ImageTransferSink* sink = TranscationSinkOf(owner_))
        sink->OnAnimationLoad(event);
}
