#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XmlElement.h"
#include "XmlNamespaceScope.h"

struct XML_ParserStruct;

// Reads one XMPP stream document in pieces of any size. It reports the stream header, then
// every top-level element whole (names resolved to namespaces; an element without one is in
// the default namespace; attributes keep theirs), then the end of the stream. Anything that
// is not well-formed XML with namespaces, a document that does not begin with
// <stream:stream>, and DTDs (which XMPP forbids) are errors; so is a stanza larger than the
// limit below, which no real peer comes near: the parser stops taking bytes soon after it is
// passed, so one stanza cannot grow the process without end. A stanza nested deeper than its
// limit, which any contact can send, is skipped: reported, never built, and the stream goes
// on. After an error the parser ignores all further input.
class XmlStreamParser
{
public:
    // Levels of elements in one stanza, the stanza itself included; a deeper stanza is
    // skipped. Real stanzas have fewer than ten.
    static constexpr int MaxStanzaDepth = 256;
    // Bytes of one stanza as it arrives, counted from the end of the one before (white-space
    // keep-alives between stanzas excluded). XMPP servers refuse much smaller stanzas from
    // their clients (Prosody 256 KiB by default), so no contact's message reaching the client
    // comes near it, and the largest notices the IM server writes are far smaller still.
    static constexpr std::int64_t MaxStanzaBytes = 1024 * 1024;

    using HeaderHandler = std::function<void(const XmlElement& header)>;
    using StanzaHandler = std::function<void(const XmlElement& stanza)>;
    using EndHandler = std::function<void()>;
    using ErrorHandler = std::function<void(const std::string& reason)>;
    using SkipHandler = std::function<void(const std::string& reason)>;

    explicit XmlStreamParser(std::string defaultNs = XmppNamespaces::Client);
    ~XmlStreamParser();
    XmlStreamParser(const XmlStreamParser&) = delete;
    XmlStreamParser& operator=(const XmlStreamParser&) = delete;

    void SetHandlers(HeaderHandler onHeader, StanzaHandler onStanza, EndHandler onEnd, ErrorHandler onError);
    // Told once for each stanza skipped.
    void SetSkipHandler(SkipHandler onSkip);

    // Answers false once the input has failed.
    bool Feed(const char* data, std::size_t size);
    // Begins a new document, as a stream restart needs. Called from inside a handler, the new
    // document begins right after the current element, with the rest of the piece being fed.
    void Restart();
    // Ends parsing for good without an error, also from inside a handler: the owner closes.
    void Stop();
    bool HasFailed() const { return failed_; }

private:
    static void OnStart(void* self, const char* name, const char** attrs);
    static void OnEnd(void* self, const char* name);
    static void OnCharacters(void* self, const char* text, int length);
    static void OnDoctype(void* self, const char*, const char*, const char*, int);

    // Where the open long token stands after the bytes read so far.
    struct OpenTag
    {
        // Quotes matter only in a start tag.
        bool startTag = false;
        // The quote of the attribute value the bytes end in, or none.
        char quote = '\0';

        // Reads on; false once a '>' that may end the token was read.
        bool ScanHeld(const char* data, std::size_t size);
    };

    // True when the piece was kept back for later, with the size limit checked.
    bool HoldBack(const char* data, std::size_t size);
    OpenTag ScanOpenToken() const;
    std::int64_t OpenTokenBytes() const;
    void FeedSlice(const char* data, std::size_t size);
    void CreateParser();
    void FreeParser();
    void Fail(const std::string& reason);
    void MarkEventEnd();
    void BeginSkip();
    void EndSkip();
    bool FeedDocument(const char* data, std::size_t size);
    bool Halted() const { return failed_ || stopped_ || restartPending_; }
    // False, with the error reported, when the stanza that began at stanzaStart_ and reaches
    // `end` is past the limit.
    bool CheckStanzaSize(std::int64_t end);
    static bool IsWhiteSpace(const char* text, int length);

    std::string defaultNs_;
    XML_ParserStruct* parser_ = nullptr;
    HeaderHandler onHeader_;
    StanzaHandler onStanza_;
    EndHandler onEnd_;
    ErrorHandler onError_;
    SkipHandler onSkip_;
    XmlNamespaceScope scope_;
    std::vector<XmlElement> open_;
    // Bytes taken but not yet given to Expat, all of one unfinished long token.
    std::string held_;
    OpenTag openTag_;
    int depth_ = 0;
    // The stanza being read is past the depth limit: its tags are counted, not built.
    bool skipping_ = false;
    bool failed_ = false;
    bool stopped_ = false;
    bool parsing_ = false;
    bool restartPending_ = false;
    // Bytes given to the current document before the piece being parsed, and the stream
    // offset just after the element that asked for a restart.
    std::int64_t documentOffset_ = 0;
    std::int64_t eventEnd_ = 0;
    std::int64_t restartAt_ = 0;
    // Where the stanza being read began: the end of the last stanza, of the stream header or
    // of white space between stanzas.
    std::int64_t stanzaStart_ = 0;
};
