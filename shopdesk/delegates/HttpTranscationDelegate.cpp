/*
 * Turns calls from the chat window into engine requests and leaves each answer to a parser object.
 * A plain request runs from Create, which ties it to the owner, through its AddParam calls to
 * Post, which attaches the parser and sends it. The history calls first pass PostHistory, which
 * picks the shop's or the personal form, and two of the sequence calls look at the peer's unread
 * flag before they ask. Image transfers take another path: engine callbacks queue events through a
 * shared handle, and the handlers here give them to the owner. SetOwner has to come before the
 * first request.
 */
#include "delegates/HttpTranscationDelegate.h"

#include <memory>

#include "HttpFileDownloadResult.h"
#include "IMClient.h"
#include "SearchContactMessageResult.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/AnimationLoadEvent.h"
#include "bus/FileDownloadEvent.h"
#include "bus/FileUploadEvent.h"
#include "bus/UiUpdateBase.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/ImageTransferSink.h"
#include "delegates/MainUi.h"
#include "protocol/GroupMessageHistoryPageQueryResult.h"
#include "protocol/GroupMessageHistoryQueryResult.h"
#include "protocol/GuiMsgTypes.h"
#include "protocol/HttpResultFriends.h"
#include "protocol/HttpResultGetLastDevice.h"
#include "protocol/HttpResultQueryOrderInfo.h"
#include "protocol/HttpResultRegisterTransfer.h"
#include "protocol/HttpResultServeRelation.h"
#include "protocol/HttpResultServiceNum.h"
#include "protocol/HttpResultTakeTransfer.h"
#include "protocol/MessageHistoryPageQueryResult.h"
#include "protocol/MessageHistoryQueryResult.h"
#include "protocol/MessageSellerHistoryQueryResult.h"
#include "protocol/ServiceGetProductsInfoResult.h"
#include "protocol/ServiceGetServeInfoResult.h"
#include "protocol/SuggestionResult.h"
#include "protocol/UpdateSignatureResult.h"

namespace
{
// These two name the last argument of AddParam: a sent parameter goes to the server, a kept one
// only stays on the request so that whoever handles the answer can read it back.
const bool TranscationSent = true;
const bool TranscationKept = false;
const char* const TranscationHistoryRows = "60";
const char* const TranscationTimeFormat = "%Y-%m-%d %H:%M:%S";
const HttpFileType TranscationDownloadKind = 37;

// The signed-in user; an empty record when nobody is, so a request then names nobody.
std::shared_ptr<UserInfo> TranscationOwnUser()
{
    std::shared_ptr<UserInfo> user = UserManager::Instance()->GetCurrentUser();
    // The result is never null, so the request methods call its getters without a check.
    return user ? user : std::make_shared<UserInfo>(wxString());
}

wxString TranscationFlag(bool set)
{
    return set ? "1" : "0";
}

// The first payload of a transfer report as text: a name or address, or the failure's number.
wxString TranscationPayloadText(const wxAny& payload)
{
    // Text is tried first, then a number, which is written in decimal, so 5 becomes "5". A payload
    // that converts to neither gives an empty string, and the callers put that into the event
    // unchanged.
    wxString text;
    if (payload.GetAs(&text))
        return text;
    int number = 0;
    if (payload.GetAs(&number))
        return wxString::Format("%d", number);
    return wxString();
}

// Casts across from the owner's module interface to its picture interface. The result is null when
// no owner is set or when the owner does not show pictures, so each caller has to test it.
ImageTransferSink* TranscationSinkOf(UiUpdateBase* owner)
{
    return dynamic_cast<ImageTransferSink*>(owner);
}
}

// MainUi must already exist, because its HTTP delegate is fetched here and kept as a plain
// pointer. The event handle takes this object as its target, and the three bindings are in place
// before any transfer can be started.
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
    // Detaching comes first: from here on an engine thread that reports a transfer finds no
    // handler, so nothing new can be queued while the bindings are removed and the object is taken
    // down.
    Detach();
    Unbind(FILE_UPLOAD_EVENT, &HttpTranscationDelegate::OnFileUpload, this);
    Unbind(FILE_DOWNLOAD_EVENT, &HttpTranscationDelegate::OnFileDownload, this);
    Unbind(ANIMATION_LOAD_EVENT, &HttpTranscationDelegate::OnAnimationLoad, this);
}

// Cuts only the image path, and for good, since the handle cannot be attached again: events of
// transfers started later are dropped too. Posted HTTP requests are not affected. A second call,
// such as the destructor's after an earlier one by the owner, changes nothing.
void HttpTranscationDelegate::Detach()
{
    events_.Detach();
}

// The owner is read at this moment, so a message built before SetOwner carries a null owner. The
// caller gets the message without parameters or parser and must finish it with Post.
HttpMessage* HttpTranscationDelegate::Create(MSG_TYPE type, const wxString& address)
{
    HttpMessage* message = http_->CreateHttpMessage(owner_, type);
    message->SetAddress(address);
    return message;
}

void HttpTranscationDelegate::Post(HttpMessage* message, IMsgResult* parser)
{
    // The parser has to be attached before the message is posted, because the engine may work on
    // the answer from then on. Neither pointer is used here after that.
    message->SetMsgResult(parser);
    http_->PostHttpMessage(message);
}

void HttpTranscationDelegate::InsertSuggestion(wxWindow* dialog, const wxString& content, const wxString& contact)
{
    HttpMessage* message = Create(MSG_INSERT_SUGGESTION, "im/suggest/insertSuggestion");
    message->AddParam("userJid", TranscationOwnUser()->GetUserJid(), TranscationSent);
    message->AddParam("type", "7", TranscationSent);
    message->AddParam("content", content, TranscationSent);
    message->AddParam("contact", contact, TranscationSent);
    // The dialog goes to the parser and not into the parameters, so the server never sees it.
    Post(message, new SuggestionResult(dialog));
}

// Common body of inserting and updating a friend, which differ only in message type and address.
// The group type is sent, while the origin stays on the request for the answer. The nickname is
// sent as an empty value rather than left out.
void HttpTranscationDelegate::FriendRequest(MSG_TYPE type, const wxString& address, const wxString& friendJid,
                                            int groupType, int groupOrigin)
{
    HttpMessage* message = Create(type, address);
    message->AddParam("myJid", TranscationOwnUser()->GetUserJid(), TranscationSent);
    message->AddParam("friendJid", friendJid, TranscationSent);
    message->AddParam("groupType", wxString::Format("%d", groupType), TranscationSent);
    message->AddParam("groupFrom", wxString::Format("%d", groupOrigin), TranscationKept);
    message->AddParam("nickName", wxString(), TranscationSent);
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
    message->AddParam("myJid", TranscationOwnUser()->GetUserJid(), TranscationSent);
    message->AddParam("friendJid", friendJid, TranscationSent);
    // Unlike in FriendRequest, the group type is not sent here: the server gets only the two jids,
    // and the type waits on the request for the answer.
    message->AddParam("groupType", wxString::Format("%d", groupType), TranscationKept);
    Post(message, new HttpResultFriends());
}

// Both lookups share one message type and one parser class and differ only in address and in the
// single search parameter, so the type alone does not tell an answer by nickname from one by order
// id.
void HttpTranscationDelegate::BuyerLookup(const wxString& address, const wxString& key, const wxString& value)
{
    HttpMessage* message = Create(MSG_SEARCH_BUYER, address);
    message->AddParam("sellerJid", TranscationOwnUser()->GetUserJid(), TranscationSent);
    message->AddParam(key, value, TranscationSent);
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
    // Held in a local because two parameters come from it. With nobody signed in, both are read
    // from the empty record.
    const std::shared_ptr<UserInfo> own = TranscationOwnUser();
    HttpMessage* message = Create(MSG_GET_SERVED_INFO, "im/seller/getServedInfo");
    message->AddParam("idType", wxString::Format("%d", own->GetIdType()), TranscationSent);
    message->AddParam("servedJid", servedJid, TranscationSent);
    message->AddParam("serverJid", serverJid, TranscationSent);
    message->AddParam("busUid", own->GetForeignGroup(), TranscationSent);
    // The served user's id type is added only when the registry knows that user; otherwise the
    // parameter is missing from the request altogether. The parser gets the served jid, so the
    // answer can be matched to its buyer.
    if (const std::shared_ptr<UserInfo> served = UserManager::Instance()->GetUser(servedJid))
        message->AddParam("servedIdType", wxString::Format("%d", served->GetGuessedIdType()), TranscationSent);
    Post(message, new ServiceGetServeInfoResult(servedJid));
}

void HttpTranscationDelegate::GetProductInfo(const wxString& servedJid, const wxString& serverJid)
{
    HttpMessage* message = Create(MSG_GET_PRODUCT_INFO, "im/seller/getProductInfo");
    message->AddParam("servedJid", servedJid, TranscationSent);
    message->AddParam("serverJid", serverJid, TranscationSent);
    Post(message, new ServiceGetProductsInfoResult(servedJid));
}

void HttpTranscationDelegate::UpdateStarMark(const wxString& servedJid, int starMark)
{
    HttpMessage* message = Create(MSG_UPDATE_STAR_MARK, "im/star/updateStarMark");
    message->AddParam("servedJid", servedJid, TranscationSent);
    // The serving side is always the signed-in user here, whereas GetServedInfo and GetProductInfo
    // take it from the caller.
    message->AddParam("serverJid", TranscationOwnUser()->GetUserJid(), TranscationSent);
    message->AddParam("starMark", wxString::Format("%d", starMark), TranscationSent);
    Post(message, new UpdateSignatureResult());
}

void HttpTranscationDelegate::ChangeSellerServiceNum(int buyers)
{
    HttpMessage* message = Create(MSG_CHANGE_SERVICE_NUM, "im/allocation/changeSellerServiceNum");
    message->AddParam("userJid", TranscationOwnUser()->GetUserJid(), TranscationSent);
    message->AddParam("num", wxString::Format("%d", buyers), TranscationSent);
    Post(message, new HttpResultServiceNum());
}

// The server gets only the three jids: who serves now, who is served and who shall take over. The
// last four values are kept on the request. All jids come from the caller; the signed-in user is
// not consulted.
void HttpTranscationDelegate::PutShift(const wxString& serverJid, const wxString& servedJid,
                                       const wxString& newServerJid, const wxString& transferId,
                                       const wxString& inputText, const wxString& shiftServeType,
                                       const wxString& shiftGroupId)
{
    HttpMessage* message = Create(MSG_PUT_SHIFT, "im/shift/putShift");
    message->AddParam("serverJid", serverJid, TranscationSent);
    message->AddParam("servedJid", servedJid, TranscationSent);
    message->AddParam("newServerJid", newServerJid, TranscationSent);
    message->AddParam("Id", transferId, TranscationKept);
    message->AddParam("inputText", inputText, TranscationKept);
    message->AddParam("extendShiftServeType", shiftServeType, TranscationKept);
    message->AddParam("extendShiftGroupId", shiftGroupId, TranscationKept);
    Post(message, new HttpResultRegisterTransfer());
}

void HttpTranscationDelegate::TakeShift(const wxString& serverJid, const wxString& oldServerJid,
                                        const wxString& servedJid, const wxString& inputText,
                                        const wxString& shiftServeType, const wxString& shiftGroupId,
                                        const wxString& status)
{
    HttpMessage* message = Create(MSG_TAKE_SHIFT, "im/shift/takeShift");
    message->AddParam("serverJid", serverJid, TranscationSent);
    message->AddParam("oldServerJid", oldServerJid, TranscationSent);
    message->AddParam("servedJid", servedJid, TranscationSent);
    // The server must tell a refusal from a take-over, so the answer travels with the request.
    message->AddParam("status", status, TranscationSent);
    message->AddParam("inputText", inputText, TranscationKept);
    message->AddParam("extendShiftServeType", shiftServeType, TranscationKept);
    message->AddParam("extendShiftGroupId", shiftGroupId, TranscationKept);
    Post(message, new HttpResultTakeTransfer());
}

void HttpTranscationDelegate::GetBuyerSimpleOrderInfo(const wxString& userJid, const wxString& orderId,
                                                      const wxString& msgItemId)
{
    HttpMessage* message = Create(MSG_GET_ORDER_INFO, "im/seller/getBuyerSimpleOrderInfo");
    message->AddParam("userJid", userJid, TranscationSent);
    message->AddParam("orderId", orderId, TranscationSent);
    message->AddParam("msgItemId", msgItemId, TranscationSent);
    Post(message, new HttpResultQueryOrderInfo());
}

void HttpTranscationDelegate::GetUserLastLoginDevice(const wxString& userJid, const wxString& device)
{
    HttpMessage* message = Create(MSG_GET_LAST_DEVICE, "im/user/getUserLastLoginDevice");
    message->AddParam("userJid", userJid, TranscationSent);
    message->AddParam("device", device, TranscationSent);
    Post(message, new HttpResultGetLastDevice());
}

void HttpTranscationDelegate::QueryServeRelation(const wxString& servedJid, bool needClose)
{
    HttpMessage* message = Create(MSG_END_SERVICE, "im/serve/endService");
    message->AddParam("userJid", TranscationOwnUser()->GetUserJid(), TranscationSent);
    message->AddParam("servedJid", servedJid, TranscationSent);
    // A false flag is stored as empty text, not as "0" as TranscationFlag would give, so a reader
    // of the answer has to compare with "1" or test for emptiness.
    message->AddParam("needClose", needClose ? "1" : "", TranscationKept);
    Post(message, new HttpResultServeRelation());
}

void HttpTranscationDelegate::QueryMessagePageCount(const wxString& peerJid, const wxDateTime& beginTime)
{
    // An absent page asks for the number of pages, a present one for that page. The last value is
    // the search flag: 0 for plain history, 1 for a keyword search.
    PostHistory({peerJid, wxString(), beginTime, std::nullopt, 0});
}

void HttpTranscationDelegate::QueryMessagePage(const wxString& peerJid, const wxDateTime& beginTime, int page)
{
    PostHistory({peerJid, wxString(), beginTime, page, 0});
}

void HttpTranscationDelegate::QueryMessagePageCountWithKeyword(const wxString& peerJid, const wxString& keyword,
                                                               const wxDateTime& beginTime)
{
    // Flag 1 makes PostHistory keep the begin time in the personal form too, so a search can be
    // limited in time where plain history is not.
    PostHistory({peerJid, keyword, beginTime, std::nullopt, 1});
}

void HttpTranscationDelegate::QueryMessagePageWithKeyword(const wxString& peerJid, const wxString& keyword,
                                                          const wxDateTime& beginTime, int page)
{
    PostHistory({peerJid, keyword, beginTime, page, 1});
}

// Common end of the four history calls. Take own id type 1, a peer of type 1, page 2 and flag 0:
// the types are equal, so the personal form is used, the begin time is cleared and page 2 is
// requested. With own type 2 the same call takes the group form and keeps its begin time.
void HttpTranscationDelegate::PostHistory(const HistoryQuery& query)
{
    const std::shared_ptr<UserInfo> peer = UserManager::Instance()->GetUser(query.peerJid);
    // An unknown peer has no id type to compare, so nothing is posted and the caller will get no
    // answer to wait for.
    if (!peer)
        return;
    const std::shared_ptr<UserInfo> own = TranscationOwnUser();
    // The comparison is strict: equal types, and an own type below the peer's, both lead to the
    // personal form.
    if (own->GetIdType() > peer->GetIdType())
    {
        // This tests whether a page was given, not its value, so page 0 would still count as a
        // page request.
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

// Used by count and page requests alike, so both work with the same row limit; with different
// limits the page numbers would not match the count. At 60 rows, 130 messages fill three pages. An
// empty keyword or an invalid begin time is left out, which is how PostHistory's cleared time
// disappears from the request.
void HttpTranscationDelegate::AddHistoryFilters(HttpMessage* message, const wxString& keyword,
                                                const wxDateTime& beginTime)
{
    message->AddParam("maxRow", TranscationHistoryRows, TranscationSent);
    if (!keyword.empty())
        message->AddParam("keyWord", keyword, TranscationSent);
    if (beginTime.IsValid())
        message->AddParam("beginTime", beginTime.Format(TranscationTimeFormat), TranscationSent);
}

// The shop's form names the peer and the group, never the signed-in user's jid. Peer and search
// flag also go to the parser, so the answer knows its conversation and whether it belongs to a
// search.
void HttpTranscationDelegate::QueryGroupMessagePageCount(const wxString& peerJid, const wxString& groupId, int idType,
                                                         const wxString& keyword, const wxDateTime& beginTime,
                                                         int searchFlag)
{
    HttpMessage* message = Create(MSG_GROUP_HISTORY_PAGE_COUNT, "im/chatMessage/getGroupMessagePageCount");
    message->AddParam("userjid", peerJid, TranscationSent);
    message->AddParam("groupId", groupId, TranscationSent);
    message->AddParam("idtype", wxString::Format("%d", idType), TranscationSent);
    AddHistoryFilters(message, keyword, beginTime);
    Post(message, new GroupMessageHistoryPageQueryResult(peerJid, searchFlag));
}

void HttpTranscationDelegate::QueryGroupMessagePage(const wxString& peerJid, const wxString& groupId, int idType,
                                                    const wxString& keyword, const wxDateTime& beginTime, int page,
                                                    int searchFlag)
{
    HttpMessage* message = Create(MSG_GROUP_HISTORY_PAGE, "im/chatMessage/queryGroupMessage");
    message->AddParam("userjid", peerJid, TranscationSent);
    message->AddParam("groupId", groupId, TranscationSent);
    message->AddParam("idtype", wxString::Format("%d", idType), TranscationSent);
    AddHistoryFilters(message, keyword, beginTime);
    // The page number is the only parameter this request has beyond the matching count request;
    // the filters must be the same in both for the number to mean the same page.
    message->AddParam("nowPage", wxString::Format("%d", page), TranscationSent);
    Post(message, new GroupMessageHistoryQueryResult(peerJid, searchFlag));
}

void HttpTranscationDelegate::QueryPersonalMessagePageCount(const wxString& ownJid, const wxString& peerJid,
                                                            const wxString& keyword, const wxDateTime& beginTime,
                                                            int searchFlag)
{
    HttpMessage* message = Create(MSG_HISTORY_PAGE_COUNT, "im/chatMessage/getMessagePageCount");
    // The order matters: the own jid is the first user and the peer the second. The parser is
    // given the peer, since that names the conversation.
    message->AddParam("userjid1", ownJid, TranscationSent);
    message->AddParam("userjid2", peerJid, TranscationSent);
    AddHistoryFilters(message, keyword, beginTime);
    Post(message, new MessageHistoryPageQueryResult(peerJid, searchFlag));
}

void HttpTranscationDelegate::QueryPersonalMessagePage(const wxString& ownJid, const wxString& peerJid,
                                                       const wxString& keyword, const wxDateTime& beginTime, int page,
                                                       int searchFlag)
{
    HttpMessage* message = Create(MSG_HISTORY_PAGE, "im/chatMessage/queryMessage");
    message->AddParam("userjid1", ownJid, TranscationSent);
    message->AddParam("userjid2", peerJid, TranscationSent);
    AddHistoryFilters(message, keyword, beginTime);
    message->AddParam("nowPage", wxString::Format("%d", page), TranscationSent);
    Post(message, new MessageHistoryQueryResult(peerJid, searchFlag));
}

// Asks only while the peer's unread flag is not set, and QueryMessagesAfterLastSeq only while it
// is. For a known peer with an unchanged flag exactly one of the two therefore posts a request;
// for an unknown peer both return false.
bool HttpTranscationDelegate::QueryUnreadMessages(const wxString& peerJid)
{
    const std::shared_ptr<UserInfo> peer = UserManager::Instance()->GetUser(peerJid);
    if (!peer || peer->GetHasUnReadMsg())
        return false;
    QueryLatestMessages(peerJid);
    return true;
}

bool HttpTranscationDelegate::QueryMessagesAfterLastSeq(const wxString& peerJid, bool atEnd)
{
    const std::shared_ptr<UserInfo> peer = UserManager::Instance()->GetUser(peerJid);
    if (!peer || !peer->GetHasUnReadMsg())
        return false;
    const wxString lastSeq = peer->GetLastSeq();
    // With no sequence held, the begin is left out instead of being sent empty. The end flag is
    // passed twice: it also decides the direction, so atEnd true sends isReverse "1" and keeps
    // isAtEnd "1" for the answer.
    QueryDiffMessage(peerJid, lastSeq, !lastSeq.empty(), atEnd, atEnd);
    return true;
}

// Asks for at most 20 messages. The caller decides through withBegin whether beginSeq counts; when
// it is false the value is ignored, even if it is not empty.
void HttpTranscationDelegate::QueryDiffMessage(const wxString& peerJid, const wxString& beginSeq, bool withBegin,
                                               bool reverse, bool atEnd)
{
    HttpMessage* message = Create(MSG_MESSAGES_AFTER_SEQ, "im/chatMessage/queryDiffMessage");
    message->UsePost(false);
    message->AddParam("userJid", peerJid, TranscationSent);
    if (withBegin)
        message->AddParam("beginSeq", beginSeq, TranscationSent);
    message->AddParam("maxCount", "20", TranscationSent);
    message->AddParam("isReverse", TranscationFlag(reverse), TranscationSent);
    message->AddParam("isAtEnd", TranscationFlag(atEnd), TranscationKept);
    Post(message, new MessageSellerHistoryQueryResult(peerJid));
}

// Uses the same address as QueryDiffMessage but a message type of its own, so the answers can be
// told apart. It sends no begin sequence and a limit of three.
void HttpTranscationDelegate::QueryLatestMessages(const wxString& peerJid)
{
    HttpMessage* message = Create(MSG_LATEST_MESSAGES, "im/chatMessage/queryDiffMessage");
    message->UsePost(false);
    message->AddParam("userJid", peerJid, TranscationSent);
    message->AddParam("maxCount", "3", TranscationSent);
    message->AddParam("isReverse", "0", TranscationSent);
    Post(message, new MessageSellerHistoryQueryResult(peerJid));
}

void HttpTranscationDelegate::DownloadFile(const wxString& url, const wxString& localPath)
{
    HttpFile* file = http_->CreateHttpFile(owner_, TranscationDownloadKind);
    file->SetFileUrl(url);
    file->SetFilePath(localPath);
    file->AddParam("file_download_type", "1", TranscationKept);
    // Address, path and result object are set before the download starts. Reports come back
    // through the HTTP delegate's callback and not through the event handle, so Detach does not
    // silence them.
    file->SetResult(std::make_shared<HttpFileDownloadResult>());
    IMClient::Instance()->GetHttpFileManager()->DownloadHttpFile(file, http_->BoundFileCallback());
}

void HttpTranscationDelegate::DownloadImage(const wxString& url)
{
    // The callbacks capture this copy and not the delegate itself. The copy shares the target, so
    // a report that arrives after the delegate is gone finds the handler cleared, and its event is
    // deleted instead of queued.
    const EventTargetHandle events = events_;
    IMClient::Instance()->DownloadImage(
        url, true,
        [events](DownloadStatus status, const wxAny& payload) {
            auto* event = new FileDownloadEvent(wxID_ANY, FILE_DOWNLOAD_EVENT, status);
            // The event's jid field carries the report's text here, not a user's jid.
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
            // The first payload is passed on only for a finished upload; for any other status that
            // field stays as the event was built. The second payload is passed on for each status.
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

// Runs when the event loop delivers a queued event, not inside the engine's callback. An event
// queued before Detach still arrives, so the owner must stay valid as long as this object can
// receive events. Without a picture-showing owner the event ends here unused.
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

// Both image downloads and uploads lead here, and the event holds only the loaded text, so the
// owner has to tell from that text which transfer it belongs to.
void HttpTranscationDelegate::OnAnimationLoad(AnimationLoadEvent& event)
{
    if (ImageTransferSink* sink = TranscationSinkOf(owner_))
        sink->OnAnimationLoad(event);
}
