#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ClientConfig.h"
#include "MessageParseResult.h"
#include "MessageParserBase.h"
#include "PlatformConfig.h"

// Turns message body text into parts: a file notice, images "[img:" address "]", web
// addresses and product links, emoji "[emo:" code "]" and the plain text between them.
// Holds no state that a parse changes, so any thread may parse at any time.
class MessageParser : public MessageParserBase
{
public:
    // `fileServer` is the file server of "im.cfg", read at each parse; null names none.
    explicit MessageParser(const PlatformConfig& config = PlatformConfig::Instance(),
                           const HttpServerConfig* fileServer = &ClientConfig::Instance()->GetFileHttpServer());
    ~MessageParser() override = default;

    // The parts only: for the editor, which splits pasted text.
    std::vector<std::shared_ptr<MessagePartBase>> Parse(const wxString& text) override;
    // The parts and whether a link, or the address of a file notice, lies outside the
    // platform's two domains and its file server.
    MessageParseResult ParseBody(const wxString& text) const;
    // As ParseBody without the file-notice check, every link outside the two domains shown
    // as the text "http://******".
    MessageParseResult ParseMasked(const wxString& text) const;

private:
    enum class LinkHandling
    {
        Keep,
        Mask
    };

    struct Segment
    {
        enum Kind
        {
            Text = 1,
            Image = 2,
            Link = 3
        };
        Kind kind;
        std::wstring text;
    };

    struct ProductLinkRule
    {
        std::wstring prefix; // lower case
        wxString productType;
        wchar_t idTerminator;
    };

    std::vector<Segment> SplitImages(const std::wstring& text) const;
    MessageParseResult Run(const std::wstring& text, LinkHandling handling) const;
    std::vector<Segment> SplitLinks(const std::vector<Segment>& segments, LinkHandling handling,
                                    bool& hasIllegalLink) const;
    void SplitTextLinks(const std::wstring& text, LinkHandling handling, std::vector<Segment>& out,
                        bool& hasIllegalLink) const;
    bool IsInsideDomains(const std::wstring& link) const;
    bool IsOnFileServer(const std::wstring& address) const;
    bool IsForeignAddress(const wxString& address) const;
    std::shared_ptr<MessagePartBase> MakeLinkPart(const std::wstring& link, size_t position, size_t count) const;

    std::vector<std::wstring> upperDomains_;
    std::vector<ProductLinkRule> productLinkRules_;
    const HttpServerConfig* fileServer_;
};
