/*
 * Builds chat messages from body text and turns them back into text or drawing calls. A body goes
 * through ParseChecked to the shared parser, and the resulting parts then serve the content,
 * display and rendering methods. The subject decides how a message is treated: while it is set,
 * the message counts as a system message and its parts are not drawn. The order re-parse methods
 * therefore replace the parts and clear the subject together.
 */
#include "Message.h"

#include "MessageComplexPart.h"
#include "MessageImagePart.h"
#include "MessageParser.h"
#include "MessageRendererBase.h"
#include "MessageTextPart.h"
#include "MessageWebAddressPart.h"
#include "MessageWelComePart.h"
#include "PubTools.h"

const wxString Message::subjectAskwelcome = "askwelcome";
const wxString Message::subjectWelcome = "welcome";
const wxString Message::subjectEndService = "endService";
const wxString Message::subjectRequestShift = "requestShift";
const wxString Message::subjectResponseShiftYes = "responseShiftYes";
const wxString Message::subjectResponseShiftNo = "responseShiftNo";
const wxString Message::subjectShiftKf = "shiftKf";
const wxString Message::subjectBusyTip = "busyTip";
const wxString Message::subjectAwayTip = "awayTip";
const wxString Message::subjectWarnTime = "warntime";
const wxString Message::subjectVibrate = "vibrate";
const wxString Message::subjectWriting = "writing";
// Has the same value as subjectSys below, so a comparison with either one matches both.
const wxString Message::subjectSysUserEnter = "sys";
const wxString Message::subjectAskComment = "askcomment";
const wxString Message::subjectComment = "comment";
const wxString Message::subjectErrorMessage = "errormessage";
const wxString Message::subjectServiceListWarn = "servicelistwarn";
const wxString Message::subjectNotInServiceTip = "subjectNotInServiceTip";
const wxString Message::subjectOrderInfo = "OrderInfo";
const wxString Message::subjectSys = "sys";
const wxString Message::subjectForwardKfFromUser = "forwardKf";
const wxString Message::subjectUploadFile = "uploadFile";
const wxString Message::subjectSendError = "senderror";
const wxString Message::extendShiftServeType = "serveType";
const wxString Message::extendShiftGroupId = "shiftgroupid";
const wxString Message::extendOrderId = "orderId";
const wxString Message::extendOrderUrl = "orderUrl";
const wxString Message::ERRORTYPE_CANCEL = "cancel";

bool Message::bIMSeller = false;

namespace
{
// Ends in a full-width colon. FromUTF8 keeps the characters independent of the current locale.
const wxString OrderNumberPrefix = wxString::FromUTF8("订单号：");
}

// Each new message gets its own uid here, which SetUid can replace later. A copy keeps the uid of
// its source.
Message::Message(Direction direction)
    : direction_(direction)
    , uid_(PubTools::GenerateUUID())
{
}

Message Message::Create(Direction direction, const wxString& from, const wxString& to, const wxString& body,
                        const wxDateTime& time, bool unescape)
{
    Message message(direction);
    message.SetFrom(from);
    message.SetTo(to);
    message.SetTime(time);
    // Unescaping has to come before parsing, so that the parser sees "<" and not "&lt;".
    message.Parse(unescape ? UnescapeText(body) : body);
    return message;
}

std::vector<std::shared_ptr<MessagePartBase>> Message::ParseContent(const wxString& body)
{
    return ParseChecked(body).parts;
}

MessageParser* Message::GetParser()
{
    // Built on first use rather than at load, so that "platform.cfg" is read from the
    // installation folder the program has changed into.
    static MessageParser parser;
    // The static object keeps ownership, so callers must not delete the pointer.
    return &parser;
}

void Message::Parse(const wxString& body)
{
    MessageParseResult result = ParseChecked(body);
    // Only this message's list is replaced. Copies made earlier share the old parts and keep them
    // alive.
    parts_ = std::move(result.parts);
    isIllegalLink_ = result.hasIllegalLink;
}

MessageParseResult Message::ParseChecked(const wxString& body)
{
    // An empty body therefore makes IsWelcome true after Parse. A body of spaces is not empty and
    // goes to the parser.
    if (body.empty())
        return MessageParseResult{{std::make_shared<MessageWelComePart>()}, false};
    return GetParser()->ParseBody(body);
}

// One pass per entity in this order, so "&amp;lt;" ends as the text "&lt;".
wxString Message::UnescapeText(wxString text)
{
    text.Replace("&lt;", "<");
    text.Replace("&gt;", ">");
    text.Replace("&apos;", "'");
    text.Replace("&quot;", "\"");
    // Must stay last: if it ran first, "&amp;lt;" would become "&lt;" and then "<", unescaping the
    // text twice.
    text.Replace("&amp;", "&");
    return text;
}

wxString Message::GetContent() const
{
    wxString content;
    for (const auto& part : parts_)
        content += part->ToString();
    return content;
}

wxString Message::GetDisplayContent() const
{
    wxString content;
    for (const auto& part : parts_)
        content += part->ToDisplayString();
    return content;
}

void Message::AddText(const wxString& text)
{
    parts_.push_back(std::make_shared<MessageTextPart>(text));
}

void Message::AddImage(const wxString& remote, const wxString& local)
{
    parts_.push_back(std::make_shared<MessageImagePart>(remote, local));
}

void Message::RenderWith(MessageRendererBase* renderer, bool flag) const
{
    if (renderer == nullptr)
        return;
    // Begin and end are called for system messages too, which gives the renderer its chance to
    // draw them from the subject.
    renderer->BeginMessage(this, flag);
    if (subject_.empty())
    {
        for (const auto& part : parts_)
            part->RenderWith(renderer);
    }
    renderer->EndMessage(this);
}

bool Message::IsWelcome() const
{
    // Only the first part is examined, and the empty check must precede front(). The subject
    // "welcome" alone does not count; "askwelcome" does.
    return subject_ == subjectAskwelcome
        || (!parts_.empty() && std::dynamic_pointer_cast<MessageWelComePart>(parts_.front()) != nullptr);
}

bool Message::IsSystemMessage() const
{
    return !subject_.empty();
}

bool Message::IsEndService() const
{
    return subject_ == subjectEndService;
}

// Checks web address parts only and stops at the first unsafe one. It works from the current
// parts, independently of the stored illegal-link flag.
bool Message::HasUnsafeUrls() const
{
    for (const auto& part : parts_)
    {
        const auto address = std::dynamic_pointer_cast<MessageWebAddressPart>(part);
        if (address && !address->IsSafeLink())
            return true;
    }
    return false;
}

void Message::AddExtention(const wxString& key, const wxString& value)
{
    extensions_.emplace(key, value);
}

wxString Message::GetExtention(const wxString& key) const
{
    const auto found = extensions_.find(key);
    // An absent key and a key stored with an empty value give the same answer.
    return found == extensions_.end() ? wxString() : found->second;
}

std::map<wxString, wxString> Message::GetExtentions() const
{
    return extensions_;
}

bool Message::ReParseParts()
{
    if (subject_ != subjectOrderInfo)
        return true;
    auto order = std::make_shared<MessageComplexPart>(MessageComplexPart::Order);
    // A missing extension gives an empty attribute, not a failure.
    order->SetAttribute(MessageComplexPart::AttributeOrderId, GetExtention(extendOrderId));
    order->SetAttribute(MessageComplexPart::AttributeOrderUrl, GetExtention(extendOrderUrl));
    parts_ = {order};
    // With the subject gone, RenderWith draws the new part and a second call changes nothing.
    // ReParseOrderPartsFrom would then answer false.
    subject_.clear();
    return true;
}

bool Message::ReParseOrderPartsFrom()
{
    if (subject_ != subjectOrderInfo)
        return false;
    // Must be taken before the parts are cleared, since the text is put together from them.
    const wxString content = GetContent();
    parts_.clear();
    wxString orderId;
    // On a match, StartsWith stores the rest of the text in orderId: "订单号：12345" gives "12345".
    // The part itself keeps the whole content as its text.
    if (content.StartsWith(OrderNumberPrefix, &orderId))
    {
        auto order = std::make_shared<MessageComplexPart>(MessageComplexPart::Order, content);
        order->SetAttribute(MessageComplexPart::AttributeOrderId, orderId);
        parts_.push_back(order);
    }
    subject_.clear();
    return true;
}

void Message::ReParseIllegalLink(const wxString& text)
{
    // Calls the parser directly, so an empty text does not pass through the welcome case of
    // ParseChecked.
    if (bIMSeller)
        parts_ = GetParser()->ParseMasked(text).parts;
}

wxString Message::GetThatPerson() const
{
    // For a message from A to B, this gives A when it was received and B when it was sent.
    return direction_ == Received ? from_ : to_;
}
