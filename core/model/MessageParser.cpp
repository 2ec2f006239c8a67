/*
 * Cuts message text into parts in passes: image tokens first, then links in the text that is left,
 * then emoji in what remains after that. ParseBody first tries the whole text as a file notice and
 * runs the passes only when it is none; ParseMasked goes straight to the passes. They hand on an
 * ordered list of segments, which Run turns into parts in the same order. The constructor prepares
 * the upper-case domains and lower-case product prefixes that links are compared with, and a parse
 * only reads them.
 */
#include "MessageParser.h"

#include <algorithm>

#include "MessageComplexPart.h"
#include "MessageEmojiPart.h"
#include "MessageImagePart.h"
#include "MessageTextPart.h"
#include "MessageTextScanner.h"
#include "MessageWebAddressPart.h"
#include "PubTools.h"

namespace
{
const wchar_t* const ImageMarker = L"[img:";
const wchar_t* const EmojiMarker = L"[emo:";
const std::wstring FileNoticeStart = L"文件：";
const std::wstring FileNameStart = L"文件：[";
const std::wstring FileUrlStart = L"]；已完成，[";
const std::wstring MaskedLink = L"http://******";

wxString ToWx(const std::wstring& text, size_t begin, size_t end)
{
    return wxString(text.substr(begin, end - begin));
}

// Folds only a to z. That is enough for a host from FindLinkHost, which holds nothing but ASCII
// letters, digits, hyphens and dots.
std::wstring ToUpperAscii(std::wstring text)
{
    for (wchar_t& c : text)
    {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

// "文件：[" name "]；已完成，[" address "]": the notice of a finished file transfer.
std::shared_ptr<MessageComplexPart> ParseFileNotice(const std::wstring& text)
{
    if (text.compare(0, FileNoticeStart.size(), FileNoticeStart) != 0)
        return nullptr;
    // The bracketed name need not follow the opening words at once: in "文件：x文件：[a.txt]；已完成，[u]"
    // the search finds it at index 4, and the name starts at 8.
    const size_t nameStart = text.find(FileNameStart);
    if (nameStart == std::wstring::npos)
        return nullptr;
    const size_t nameBegin = nameStart + FileNameStart.size();
    // The name ends at the whole separator, not at the first "]", so a name such as "a[1].txt"
    // survives.
    const size_t urlStart = text.find(FileUrlStart, nameBegin);
    if (urlStart == std::wstring::npos)
        return nullptr;
    const size_t urlBegin = urlStart + FileUrlStart.size();
    const size_t urlEnd = text.find(L']', urlBegin);
    if (urlEnd == std::wstring::npos)
        return nullptr;
    // The part is given the whole text, including anything after the address's closing bracket;
    // the attributes hold only the two pieces cut out of it.
    auto part = std::make_shared<MessageComplexPart>(MessageComplexPart::FileNotice, wxString(text));
    part->SetAttribute(MessageComplexPart::AttributeFileName,
                       PubTools::OneLineName(ToWx(text, nameBegin, urlStart)));
    part->SetAttribute(MessageComplexPart::AttributeFileUrl, ToWx(text, urlBegin, urlEnd));
    return part;
}

// Writes the text before each emoji, the emoji, and last the tail. Empty runs make no part:
// "hi[emo:01]" gives the text "hi" and the emoji "01" and nothing more.
void AppendTextParts(const std::wstring& text, std::vector<std::shared_ptr<MessagePartBase>>& parts)
{
    size_t from = 0;
    while (const auto token = MessageTextScanner::FindToken(text, from, EmojiMarker))
    {
        if (token->begin > from)
            parts.push_back(std::make_shared<MessageTextPart>(ToWx(text, from, token->begin)));
        parts.push_back(std::make_shared<MessageEmojiPart>(ToWx(text, token->codeBegin, token->codeEnd)));
        from = token->end;
    }
    if (from < text.size())
        parts.push_back(std::make_shared<MessageTextPart>(ToWx(text, from, text.size())));
}
}

// The file server is kept as a plain pointer and not owned, so the object must outlive the parser.
MessageParser::MessageParser(const PlatformConfig& config, const HttpServerConfig* fileServer)
    : fileServer_(fileServer)
{
    for (const wxString& domain : {config.GetPlatformDomain(), config.GetSisterDomain()})
    {
        // An empty domain would be found inside every link.
        if (!domain.empty())
            upperDomains_.push_back(domain.Upper().ToStdWstring());
    }
    const auto prefix = [](const wxString& host, const wchar_t* path) {
        return (L"http://" + host.Lower() + path).ToStdWstring();
    };
    // MakeLinkPart takes the first rule whose prefix matches. The last field is the character that
    // ends the product id: the jump rule already has the "?" in its prefix, so its id runs to the
    // next "&".
    productLinkRules_ = {
        {prefix(config.GetShopHost(), L"/products/"), "1", L'?'},
        {prefix(config.GetTouchHost(), L"/m/detail/"), "2", L'?'},
        {prefix(config.GetJumpHost(), L"/jump?id="), "3", L'&'},
        {prefix(config.GetMobileHost(), L"/m/detail/"), "2", L'?'},
    };
}

// An image token counts only when its address is a whole link; any other token stays text,
// brackets included.
std::vector<MessageParser::Segment> MessageParser::SplitImages(const std::wstring& text) const
{
    std::vector<Segment> segments;
    // Text waiting to become one segment. It grows over refused tokens until an accepted image or
    // the end of the text closes it.
    std::wstring pending;
    size_t from = 0;
    while (const auto token = MessageTextScanner::FindToken(text, from, ImageMarker))
    {
        const std::wstring remote = text.substr(token->codeBegin, token->codeEnd - token->codeBegin);
        // The file server is asked as well because IsWholeLink wants a host ending in a dot and
        // two to four letters, which an IP address does not have.
        if (MessageTextScanner::IsWholeLink(remote) || IsOnFileServer(remote))
        {
            pending.append(text, from, token->begin - from);
            if (!pending.empty())
                segments.push_back({Segment::Text, std::move(pending)});
            // A moved-from string has no specified content, so it must be cleared before it is
            // filled again.
            pending.clear();
            segments.push_back({Segment::Image, remote});
        }
        else
        {
            // The refused token joins the text around it, so "a[img:x]b" stays a single text
            // segment and the link pass sees it unbroken.
            pending.append(text, from, token->end - from);
        }
        from = token->end;
    }
    // Here `from` may equal the text's size; append allows that and adds nothing.
    pending.append(text, from, std::wstring::npos);
    if (!pending.empty())
        segments.push_back({Segment::Text, std::move(pending)});
    return segments;
}

std::vector<std::shared_ptr<MessagePartBase>> MessageParser::Parse(const wxString& text)
{
    return ParseBody(text).parts;
}

MessageParseResult MessageParser::ParseBody(const wxString& text) const
{
    const std::wstring body = text.ToStdWstring();
    if (std::shared_ptr<MessageComplexPart> fileNotice = ParseFileNotice(body))
    {
        // The passes are skipped for a file notice, so its address has to be judged here for the
        // flag to be right.
        const bool foreign = IsForeignAddress(fileNotice->GetAttribute(MessageComplexPart::AttributeFileUrl));
        return MessageParseResult{{fileNotice}, foreign};
    }
    return Run(body, LinkHandling::Keep);
}

MessageParseResult MessageParser::ParseMasked(const wxString& text) const
{
    return Run(text.ToStdWstring(), LinkHandling::Mask);
}

MessageParseResult MessageParser::Run(const std::wstring& text, LinkHandling handling) const
{
    MessageParseResult result;
    // The flag is filled through the reference while the links are split, before any part is made.
    const std::vector<Segment> segments =
        SplitLinks(SplitImages(text), handling, result.hasIllegalLink);
    // Product links note whether anything stands before or after them, counted in segments.
    for (size_t index = 0; index < segments.size(); ++index)
    {
        const Segment& segment = segments[index];
        switch (segment.kind)
        {
        case Segment::Text:
            AppendTextParts(segment.text, result.parts);
            break;
        case Segment::Image:
            result.parts.push_back(std::make_shared<MessageImagePart>(wxString(segment.text)));
            break;
        case Segment::Link:
            // The position counts from 1: in "see " followed by a link, the link is segment 2 of 2
            // and gets only the mark for something before it.
            result.parts.push_back(MakeLinkPart(segment.text, index + 1, segments.size()));
            break;
        }
    }
    return result;
}

// Only text segments are searched. Images pass through untouched, so an image's address is neither
// masked nor counted as an illegal link.
std::vector<MessageParser::Segment> MessageParser::SplitLinks(const std::vector<Segment>& segments,
                                                              LinkHandling handling, bool& hasIllegalLink) const
{
    std::vector<Segment> split;
    for (const Segment& segment : segments)
    {
        if (segment.kind == Segment::Text)
            SplitTextLinks(segment.text, handling, split, hasIllegalLink);
        else
            split.push_back(segment);
    }
    return split;
}

void MessageParser::SplitTextLinks(const std::wstring& text, LinkHandling handling, std::vector<Segment>& out,
                                   bool& hasIllegalLink) const
{
    size_t from = 0;
    while (const auto link = MessageTextScanner::FindLink(text, from))
    {
        if (link->begin > from)
            out.push_back({Segment::Text, text.substr(from, link->begin - from)});
        const std::wstring address = text.substr(link->begin, link->end - link->begin);
        const bool inside = IsInsideDomains(address) || IsOnFileServer(address);
        // The flag only ever goes up, since one call follows another for the segments of the same
        // message and must not undo an earlier finding.
        hasIllegalLink = hasIllegalLink || !inside;
        // The mask goes out as text, not as a link, so Run makes no web address part of it. The
        // flag above is set in both modes.
        if (inside || handling == LinkHandling::Keep)
            out.push_back({Segment::Link, address});
        else
            out.push_back({Segment::Text, MaskedLink});
        from = link->end;
    }
    if (from < text.size())
        out.push_back({Segment::Text, text.substr(from)});
}

bool MessageParser::IsInsideDomains(const std::wstring& link) const
{
    // A host is ours when it is one of the domains or ends with "." and one: a host that only
    // contains a domain ("korvex.test.evil.example", "evil-korvex.test") belongs to someone else.
    const std::wstring host = ToUpperAscii(MessageTextScanner::FindLinkHost(link));
    // No host name could be read, as with an IP address; such a link is not inside.
    if (host.empty())
        return false;
    for (const std::wstring& domain : upperDomains_)
    {
        if (host == domain)
            return true;
        // The size test must come first, or the subtractions would wrap. For host "A.SITE.TEST"
        // (11) and domain "SITE.TEST" (9) the tail is compared from index 2 and the dot is looked
        // for at index 1.
        if (host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0
            && host[host.size() - domain.size() - 1] == L'.')
            return true;
    }
    return false;
}

// The file server's address may be an IP address or a host outside the two domains (the
// local platform's is 127.0.0.1 with a port): its origin is compared whole, and a path must
// follow, so "http://127.0.0.1:80" does not vouch for "http://127.0.0.1:8000" or
// "http://127.0.0.1:80.evil.example".
bool MessageParser::IsOnFileServer(const std::wstring& address) const
{
    if (!fileServer_ || fileServer_->GetServer().empty())
        return false;
    const std::wstring origin = fileServer_->GetFullServer().Lower().ToStdWstring();
    // The size test keeps the index in range; an address that is just the origin, with no path, is
    // refused too.
    if (address.size() <= origin.size() || address[origin.size()] != L'/')
        return false;
    if (wxString(address.substr(0, origin.size())).Lower().ToStdWstring() != origin)
        return false;
    // An image address is whatever stood between the brackets, so it can hold blanks, which
    // FindLink would have stopped at. A blank or control character after the origin refuses the
    // address.
    return std::none_of(address.begin() + static_cast<std::ptrdiff_t>(origin.size()), address.end(),
                        [](wchar_t c) { return c <= L' '; });
}

// A file notice's address counts as a link would: anything but a link to the platform or to
// its file server is foreign.
bool MessageParser::IsForeignAddress(const wxString& address) const
{
    const std::wstring text = address.ToStdWstring();
    if (IsOnFileServer(text))
        return false;
    const auto link = MessageTextScanner::FindLink(text, 0);
    return !link || link->begin != 0 || !IsInsideDomains(text.substr(0, link->end));
}

std::shared_ptr<MessagePartBase> MessageParser::MakeLinkPart(const std::wstring& link, size_t position,
                                                             size_t count) const
{
    for (const ProductLinkRule& rule : productLinkRules_)
    {
        // Only the prefix is compared without regard to case. The id and the stored link keep the
        // case they were written in.
        if (link.size() < rule.prefix.size()
            || wxString(link.substr(0, rule.prefix.size())).Lower().ToStdWstring() != rule.prefix)
            continue;
        // Without a terminator the id runs to the end of the link: after the prefix, "42?a=1" and
        // "42" both give 42.
        const size_t idEnd = link.find(rule.idTerminator, rule.prefix.size());
        const wxString wholeLink(link);
        auto part = std::make_shared<MessageComplexPart>(MessageComplexPart::ProductLink, wholeLink);
        part->SetAttribute(MessageComplexPart::AttributeProductId,
                           ToWx(link, rule.prefix.size(), idEnd == std::wstring::npos ? link.size() : idEnd));
        part->SetAttribute(MessageComplexPart::AttributeProductType, rule.productType);
        part->SetAttribute(MessageComplexPart::AttributeProductLink, wholeLink);
        // A link that is the whole message is 1 of 1 and gets neither mark.
        if (position > 1)
            part->SetAttribute(MessageComplexPart::AttributePreLine, "1");
        if (position < count)
            part->SetAttribute(MessageComplexPart::AttributePostLine, "1");
        return part;
    }
    return std::make_shared<MessageWebAddressPart>(wxString(link));
}
