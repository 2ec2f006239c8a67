#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "MessageBase.h"
#include "MessageParseResult.h"
#include "MessagePartBase.h"

class MessageParser;
class MessageRendererBase;

// One chat message: who sent it to whom and when, its subject and protocol bookkeeping, and
// its body as parts. A value: copies share the part objects, which nothing changes once
// built (the re-parse operations replace the whole list of the message they are called on).
class Message : public MessageBase
{
public:
    enum Direction
    {
        Received = 0,
        Sent = 1
    };

    static const wxString subjectAskwelcome;
    static const wxString subjectWelcome;
    static const wxString subjectEndService;
    static const wxString subjectRequestShift;
    static const wxString subjectResponseShiftYes;
    static const wxString subjectResponseShiftNo;
    static const wxString subjectShiftKf;
    static const wxString subjectBusyTip;
    static const wxString subjectAwayTip;
    static const wxString subjectWarnTime;
    static const wxString subjectVibrate;
    static const wxString subjectWriting;
    static const wxString subjectSysUserEnter;
    static const wxString subjectAskComment;
    static const wxString subjectComment;
    static const wxString subjectErrorMessage;
    static const wxString subjectServiceListWarn;
    static const wxString subjectNotInServiceTip;
    static const wxString subjectOrderInfo;
    static const wxString subjectSys;
    static const wxString subjectForwardKfFromUser;
    static const wxString subjectUploadFile;
    static const wxString subjectSendError;
    static const wxString extendShiftServeType;
    static const wxString extendShiftGroupId;
    static const wxString extendOrderId;
    static const wxString extendOrderUrl;
    static const wxString ERRORTYPE_CANCEL;

    // Set by the GUI program when its seller interface starts; only then are the links of a
    // message masked by ReParseIllegalLink.
    static bool bIMSeller;

    explicit Message(Direction direction);
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    ~Message() override = default;

    // A message with a fresh uid whose body is parsed into parts (first unescaped from XML
    // entities when asked), with the illegal-link flag of that parse.
    static Message Create(Direction direction, const wxString& from, const wxString& to, const wxString& body,
                          const wxDateTime& time, bool unescape);
    // One welcome part for an empty body, otherwise the process-wide parser's parts.
    static std::vector<std::shared_ptr<MessagePartBase>> ParseContent(const wxString& body);
    // The process-wide parser, also handed to the message editor.
    static MessageParser* GetParser();

    // Replaces the parts by those of the body and takes the illegal-link flag of that parse.
    void Parse(const wxString& body);
    // Every part in message text form ("[emo:" code "]", "[img:" address "]").
    wxString GetContent() const;
    // Every part as lists show it ("[表情]", "[图片]").
    wxString GetDisplayContent() const;
    void AddText(const wxString& text);
    void AddImage(const wxString& remote, const wxString& local);
    // A message with a subject is a system message: the renderer draws it from the subject,
    // so its parts are not handed over.
    void RenderWith(MessageRendererBase* renderer, bool flag) const;

    bool IsWelcome() const;
    bool IsSystemMessage() const;
    bool IsEndService() const;
    bool HasUnsafeUrls() const;

    // The first value given for a key stays.
    void AddExtention(const wxString& key, const wxString& value);
    wxString GetExtention(const wxString& key) const;
    std::map<wxString, wxString> GetExtentions() const;

    // An "OrderInfo" message becomes one order part built from its order extensions; answers
    // true whatever the subject.
    bool ReParseParts();
    // An "OrderInfo" message whose content starts with "订单号：" becomes one order part;
    // answers false for any other subject.
    bool ReParseOrderPartsFrom();
    // In the seller client, replaces the parts by those of the text with every link outside
    // the platform's domains masked. The illegal-link flag stays as it is.
    void ReParseIllegalLink(const wxString& text);

    // The other party: the sender of a received message, the receiver of a sent one.
    wxString GetThatPerson() const;

    Direction GetDirection() const { return direction_; }
    const std::vector<std::shared_ptr<MessagePartBase>>& GetParts() const { return parts_; }
    void SetUid(const wxString& uid) { uid_ = uid; }
    wxString GetUid() const { return uid_; }
    void SetType(const wxString& type) { type_ = type; }
    wxString GetType() const { return type_; }
    void SetUidReq(const wxString& uidReq) { uidReq_ = uidReq; }
    wxString GetUidReq() const { return uidReq_; }
    void SetFrom(const wxString& from) { from_ = from; }
    wxString GetFrom() const { return from_; }
    void SetFromResource(const wxString& resource) { fromResource_ = resource; }
    wxString GetFromResource() const { return fromResource_; }
    void SetTo(const wxString& to) { to_ = to; }
    wxString GetTo() const { return to_; }
    void SetToResource(const wxString& resource) { toResource_ = resource; }
    wxString GetToResource() const { return toResource_; }
    void SetTime(const wxDateTime& time) { time_ = time; }
    wxDateTime GetTime() const { return time_; }
    void SetSubject(const wxString& subject) { subject_ = subject; }
    wxString GetSubject() const { return subject_; }
    void SetSubjectValue(const wxString& value) { subjectValue_ = value; }
    wxString GetSubjectValue() const { return subjectValue_; }
    void SetIsOfflineMsg(bool offline) { isOfflineMsg_ = offline; }
    bool GetIsOfflineMsg() const { return isOfflineMsg_; }
    void SetIsAutoReplyMsg(bool autoReply) { isAutoReplyMsg_ = autoReply; }
    bool GetIsAutoReplyMsg() const { return isAutoReplyMsg_; }
    void SetFromNickName(const wxString& nickName) { fromNickName_ = nickName; }
    wxString GetFromNickName() const { return fromNickName_; }
    void SetFromIdType(int idType) { fromIdType_ = idType; }
    int GetFromIdType() const { return fromIdType_; }
    void SetSeqId(wxString seqId) { seqId_ = std::move(seqId); }
    wxString GetSeqId() const { return seqId_; }
    void SetPrvSeqId(wxString prvSeqId) { prvSeqId_ = std::move(prvSeqId); }
    wxString GetPrvSeqId() const { return prvSeqId_; }
    // The newest sequence number of the peer's stored rows not above the previous one, as the
    // store found it when it kept this message (empty: none); unset when nobody looked.
    void SetSeqStoredBefore(wxString seq) { seqStoredBefore_ = std::move(seq); }
    const std::optional<wxString>& GetSeqStoredBefore() const { return seqStoredBefore_; }
    void SetToNickName(const wxString& nickName) { toNickName_ = nickName; }
    wxString GetToNickName() const { return toNickName_; }
    void SetToIdType(int idType) { toIdType_ = idType; }
    int GetToIdType() const { return toIdType_; }
    void SetShowRecentMessage(bool show) { showRecentMessage_ = show; }
    bool GetShowRecentMessage() const { return showRecentMessage_; }
    void SetIsErrorMessage(bool error) { isErrorMessage_ = error; }
    bool GetIsErrorMessage() const { return isErrorMessage_; }
    void SetIsIllegalLink(bool illegal) { isIllegalLink_ = illegal; }
    bool GetIsIllegalLink() const { return isIllegalLink_; }
    void SetSendTime(const wxDateTime& time) { sendTime_ = time; }
    wxDateTime GetSendTime() const { return sendTime_; }
    void SetSendOk(bool ok) { sendOk_ = ok; }
    bool GetSendOk() const { return sendOk_; }

private:
    static wxString UnescapeText(wxString text);
    static MessageParseResult ParseChecked(const wxString& body);

    Direction direction_;
    std::vector<std::shared_ptr<MessagePartBase>> parts_;
    std::map<wxString, wxString> extensions_;
    wxString uid_;
    wxString type_;
    wxString uidReq_;
    wxString from_;
    wxString fromResource_;
    wxString to_;
    wxString toResource_;
    wxDateTime time_;
    wxString subject_;
    wxString subjectValue_;
    bool isOfflineMsg_ = false;
    bool isAutoReplyMsg_ = false;
    wxString fromNickName_;
    int fromIdType_ = 0;
    wxString seqId_;
    wxString prvSeqId_;
    std::optional<wxString> seqStoredBefore_;
    wxString toNickName_;
    int toIdType_ = 0;
    bool showRecentMessage_ = true;
    bool isErrorMessage_ = false;
    bool isIllegalLink_ = false;
    wxDateTime sendTime_;
    bool sendOk_ = false;
};
