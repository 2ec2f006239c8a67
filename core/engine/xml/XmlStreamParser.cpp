#include "XmlStreamParser.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <expat.h>

namespace
{
// The most bytes given to Expat at once: a stanza past the size limit is noticed within one
// slice of it, however large the piece being fed.
const std::size_t FeedSliceBytes = 64 * 1024;
// An unfinished token this long makes later pieces wait (see HoldBack); shorter ones, which
// every real stanza's tags are, see no change.
const std::int64_t XmlStreamParserHoldOpenTokenBytes = 16 * 1024;
}

XmlStreamParser::XmlStreamParser(std::string defaultNs)
    : defaultNs_(std::move(defaultNs)), scope_(defaultNs_)
{
    CreateParser();
}

XmlStreamParser::~XmlStreamParser()
{
    FreeParser();
}

void XmlStreamParser::SetHandlers(HeaderHandler onHeader, StanzaHandler onStanza, EndHandler onEnd,
                                  ErrorHandler onError)
{
    onHeader_ = std::move(onHeader);
    onStanza_ = std::move(onStanza);
    onEnd_ = std::move(onEnd);
    onError_ = std::move(onError);
}

void XmlStreamParser::SetSkipHandler(SkipHandler onSkip)
{
    onSkip_ = std::move(onSkip);
}

bool XmlStreamParser::Feed(const char* data, std::size_t size)
{
    if (failed_ || stopped_ || HoldBack(data, size))
        return !failed_;
    if (!held_.empty())
    {
        // In one slice with the held bytes: the long token would be tokenized again with
        // every slice it were split into.
        const std::size_t first = std::min(size, FeedSliceBytes);
        std::string pending = std::move(held_);
        held_.clear();
        pending.append(data, first);
        FeedSlice(pending.data(), pending.size());
        data += first;
        size -= first;
    }
    while (size > 0 && !failed_ && !stopped_)
    {
        const std::size_t slice = std::min(size, FeedSliceBytes);
        FeedSlice(data, slice);
        data += slice;
        size -= slice;
    }
    return !failed_;
}

// Expat tokenizes an unfinished tag again from its start with every piece it is given, so a
// start tag of tens of thousands of attributes arriving in socket-sized pieces would cost its
// length squared. While a long token is open, pieces are held until they double it or one of
// them holds a '>' that can finish it: in a start tag, one outside quoted values (a hostile
// contact may put '>' in every value); in any other token, any '>'. No event waits for a held
// byte; only the error of a malformed long token may come a few pieces later.
bool XmlStreamParser::HoldBack(const char* data, std::size_t size)
{
    const std::int64_t open = OpenTokenBytes();
    const std::int64_t held = static_cast<std::int64_t>(held_.size() + size);
    if (open < XmlStreamParserHoldOpenTokenBytes || held >= open)
        return false;
    // Expat's copy of the open token is read once for each time the held bytes are given to
    // it, which at least doubles the token, so the scans add up to twice its length.
    if (held_.empty())
        openTag_ = ScanOpenToken();
    if (!openTag_.ScanHeld(data, size))
        return false;
    held_.append(data, size);
    CheckStanzaSize(documentOffset_ + held);
    return true;
}

XmlStreamParser::OpenTag XmlStreamParser::ScanOpenToken() const
{
    int offset = 0;
    int size = 0;
    const char* context = XML_GetInputContext(parser_, &offset, &size);
    OpenTag tag;
    // Without the token's bytes, or for a token other than a start tag, any '>' may end it.
    if (context == nullptr || size - offset < 2 || context[offset] != '<' || std::strchr("!?/", context[offset + 1]))
        return tag;
    tag.startTag = true;
    tag.ScanHeld(context + offset, static_cast<std::size_t>(size - offset));
    return tag;
}

bool XmlStreamParser::OpenTag::ScanHeld(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = data[i];
        if (quote != '\0')
            quote = c == quote ? '\0' : quote;
        else if (c == '>')
            return false;
        else if (startTag && (c == '\'' || c == '"'))
            quote = c;
    }
    return true;
}

std::int64_t XmlStreamParser::OpenTokenBytes() const
{
    // Expat's position is the start of the token it could not finish yet, or the end of its
    // input when there is none.
    const auto tokenStart = static_cast<std::int64_t>(XML_GetCurrentByteIndex(parser_));
    return tokenStart < 0 ? 0 : documentOffset_ - tokenStart;
}

void XmlStreamParser::FeedSlice(const char* data, std::size_t size)
{
    while (!failed_ && !stopped_)
    {
        if (!FeedDocument(data, size))
            return;
        // A handler asked for a new document: the bytes after its element belong to it.
        const std::size_t consumed = static_cast<std::size_t>(restartAt_ - documentOffset_);
        data += consumed;
        size -= consumed;
        FreeParser();
        CreateParser();
    }
}

void XmlStreamParser::Restart()
{
    if (Halted())
        return;
    if (!parsing_)
    {
        FreeParser();
        CreateParser();
        return;
    }
    restartPending_ = true;
    restartAt_ = eventEnd_;
    XML_StopParser(parser_, XML_FALSE);
}

void XmlStreamParser::Stop()
{
    if (Halted())
        return;
    stopped_ = true;
    XML_StopParser(parser_, XML_FALSE);
}

// Answers true when the piece was cut short by a restart.
bool XmlStreamParser::FeedDocument(const char* data, std::size_t size)
{
    parsing_ = true;
    const XML_Status status = XML_Parse(parser_, data, static_cast<int>(size), XML_FALSE);
    parsing_ = false;
    if (restartPending_ && !stopped_ && !failed_)
        return true;
    if (status == XML_STATUS_ERROR && !failed_ && !stopped_)
        Fail(XML_ErrorString(XML_GetErrorCode(parser_)));
    documentOffset_ += static_cast<std::int64_t>(size);
    // A stanza still open is refused within a slice of passing the limit.
    CheckStanzaSize(documentOffset_);
    return false;
}

bool XmlStreamParser::CheckStanzaSize(std::int64_t end)
{
    if (!Halted() && end - stanzaStart_ > MaxStanzaBytes)
        Fail("a stanza is larger than the limit");
    return !failed_;
}

void XmlStreamParser::CreateParser()
{
    // Names are resolved by scope_, not by Expat (see XmlNamespaceScope).
    parser_ = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlStreamParser::OnStart, &XmlStreamParser::OnEnd);
    XML_SetCharacterDataHandler(parser_, &XmlStreamParser::OnCharacters);
    XML_SetStartDoctypeDeclHandler(parser_, &XmlStreamParser::OnDoctype);
    open_.clear();
    held_.clear();
    scope_ = XmlNamespaceScope(defaultNs_);
    depth_ = 0;
    skipping_ = false;
    restartPending_ = false;
    documentOffset_ = 0;
    eventEnd_ = 0;
    stanzaStart_ = 0;
}

void XmlStreamParser::FreeParser()
{
    if (parser_)
        XML_ParserFree(parser_);
    parser_ = nullptr;
}

void XmlStreamParser::Fail(const std::string& reason)
{
    failed_ = true;
    if (parser_)
        XML_StopParser(parser_, XML_FALSE);
    if (onError_)
        onError_(reason);
}

void XmlStreamParser::MarkEventEnd()
{
    const int count = XML_GetCurrentByteCount(parser_);
    // Expat gives no bytes for the end event of an empty-element tag; the start event already
    // recorded where that tag ends.
    if (count > 0)
        eventEnd_ = XML_GetCurrentByteIndex(parser_) + count;
}

void XmlStreamParser::OnStart(void* data, const char* name, const char** attrs)
{
    auto* self = static_cast<XmlStreamParser*>(data);
    if (self->Halted())
        return;
    self->MarkEventEnd();
    ++self->depth_;
    if (self->skipping_)
        return;
    // The stream element is level 0.
    if (self->depth_ - 1 > MaxStanzaDepth)
    {
        self->BeginSkip();
        return;
    }
    std::string error;
    std::optional<XmlElement> opened = self->scope_.Open(name, attrs, error);
    if (!opened)
    {
        self->Fail(error);
        return;
    }
    XmlElement element = std::move(*opened);
    if (self->depth_ == 1)
    {
        if (!element.Is("stream", XmppNamespaces::Stream))
        {
            self->Fail("the document is not an XMPP stream");
            return;
        }
        self->stanzaStart_ = self->eventEnd_;
        if (self->onHeader_)
            self->onHeader_(element);
        return;
    }
    self->open_.push_back(std::move(element));
}

// A contact can send a stanza nested past the limit through any server, so it is dropped
// rather than ending the session: its tags are only counted until it closes, and it is
// reported once.
void XmlStreamParser::BeginSkip()
{
    skipping_ = true;
    open_.clear();
    if (onSkip_)
        onSkip_("a stanza is nested deeper than the limit");
}

void XmlStreamParser::OnEnd(void* data, const char*)
{
    auto* self = static_cast<XmlStreamParser*>(data);
    if (self->Halted())
        return;
    self->MarkEventEnd();
    --self->depth_;
    if (self->skipping_)
    {
        if (self->depth_ == 1)
            self->EndSkip();
        return;
    }
    self->scope_.CloseTo(static_cast<std::size_t>(self->depth_));
    if (self->depth_ == 0)
    {
        if (self->onEnd_)
            self->onEnd_();
        return;
    }
    XmlElement element = std::move(self->open_.back());
    self->open_.pop_back();
    if (self->depth_ > 1)
    {
        self->open_.back().AddChild(std::move(element));
        return;
    }
    // A whole stanza past the limit is refused exactly.
    if (!self->CheckStanzaSize(self->eventEnd_))
        return;
    self->stanzaStart_ = self->eventEnd_;
    self->scope_.ForgetUndeclared();
    if (self->onStanza_)
        self->onStanza_(element);
}

void XmlStreamParser::EndSkip()
{
    skipping_ = false;
    scope_.CloseTo(1);
    scope_.ForgetUndeclared();
    if (CheckStanzaSize(eventEnd_))
        stanzaStart_ = eventEnd_;
}

void XmlStreamParser::OnCharacters(void* data, const char* text, int length)
{
    auto* self = static_cast<XmlStreamParser*>(data);
    if (self->Halted())
        return;
    if (self->open_.empty())
    {
        // Text between stanzas belongs to no element; white-space keep-alives are no stanza.
        if (self->depth_ == 1 && IsWhiteSpace(text, length))
        {
            self->MarkEventEnd();
            self->stanzaStart_ = self->eventEnd_;
        }
        return;
    }
    self->open_.back().AppendText(std::string(text, static_cast<std::size_t>(length)));
}

bool XmlStreamParser::IsWhiteSpace(const char* text, int length)
{
    return std::all_of(text, text + length, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

void XmlStreamParser::OnDoctype(void* data, const char*, const char*, const char*, int)
{
    static_cast<XmlStreamParser*>(data)->Fail("a document type declaration is not allowed in a stream");
}
