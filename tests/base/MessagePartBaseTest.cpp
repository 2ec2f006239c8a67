/*
 * Checks that a message part, asked to render itself, ends up in the one render operation that
 * fits its kind. Minimal parts are passed to a renderer that draws nothing and appends a word to a
 * string for each call it gets. Comparing that string checks the choice of operation, the order
 * and the absence of extra calls together. The second test covers the two ways in which there can
 * be nothing to draw with.
 */
#include <string>

#include <gtest/gtest.h>

#include "MessageComplexPartBase.h"
#include "MessageEmojiPartBase.h"
#include "MessageImagePartBase.h"
#include "MessagePartRendererBase.h"
#include "MessageRendererBase.h"
#include "MessageTextPartBase.h"
#include "MessageWebAddressPartBase.h"

namespace
{
// Plays both roles, the message renderer handed to RenderWith and the part renderer obtained from
// it, so all calls land in one string in the order they happen.
class RecordingRenderer : public MessageRendererBase, public MessagePartRendererBase
{
public:
    std::string calls;
    // Set to false to make GetPartRenderer return null, as a renderer without a part renderer
    // would.
    bool givePartRenderer = true;

    MessagePartRendererBase* GetPartRenderer() override { return givePartRenderer ? this : nullptr; }
    void BeginMessage(const MessageBase*, bool) override { calls += "begin;"; }
    void EndMessage(const MessageBase*) override { calls += "end;"; }
    void RenderComplexPart(const MessageComplexPartBase*) override { calls += "complex;"; }
    void RenderWebAddressPart(const MessageWebAddressPartBase*) override { calls += "web;"; }
    void RenderTextPart(const MessageTextPartBase*) override { calls += "text;"; }
    void RenderImagePart(const MessageImagePartBase*) override { calls += "image;"; }
    void RenderEmojiPart(const MessageEmojiPartBase*) override { calls += "emoji;"; }
};

struct Text : MessageTextPartBase
{
    wxString ToString() const override { return "t"; }
    wxString ToDisplayString() const override { return "t"; }
    wxString GetText() const override { return "t"; }
};
struct Emoji : MessageEmojiPartBase
{
    wxString ToString() const override { return ""; }
    wxString ToDisplayString() const override { return ""; }
    wxString GetText() const override { return "0101"; }
};
struct Image : MessageImagePartBase
{
    wxString ToString() const override { return ""; }
    wxString ToDisplayString() const override { return ""; }
    wxString GetRemote() const override { return ""; }
    wxString GetLocal() const override { return ""; }
};
struct Web : MessageWebAddressPartBase
{
    wxString ToString() const override { return ""; }
    wxString ToDisplayString() const override { return ""; }
    wxString GetAddress() const override { return ""; }
    bool IsSafeLink() const override { return true; }
};
struct Complex : MessageComplexPartBase
{
    wxString ToString() const override { return ""; }
    wxString ToDisplayString() const override { return ""; }
    int GetKind() const override { return 0; }
    void SetAttribute(const wxString&, const wxString&) override {}
    wxString GetAttribute(const wxString&) const override { return ""; }
    wxString GetText() const override { return ""; }
};
}

TEST(MessagePartBaseTest, EachKindReachesItsOwnRenderOperation)
{
    RecordingRenderer renderer;
    const Text text;
    const Emoji emoji;
    const Image image;
    const Web web;
    const Complex complex;
    // The base pointers make the loop go through the common interface, so the kind has to be
    // resolved by the part itself.
    const MessagePartBase* parts[] = {&text, &emoji, &image, &web, &complex};
    for (const MessagePartBase* part : parts)
        part->RenderWith(&renderer);
    // BeginMessage and EndMessage are recorded too, so a part that opened or closed a message by
    // itself would break this match.
    EXPECT_EQ(renderer.calls, "text;emoji;image;web;complex;");
}

TEST(MessagePartBaseTest, MissingRendererDrawsNothing)
{
    RecordingRenderer renderer;
    renderer.givePartRenderer = false;
    Text().RenderWith(&renderer);
    // A null message renderer must be tolerated as well, not just a null part renderer.
    Text().RenderWith(nullptr);
    EXPECT_EQ(renderer.calls, "");
}
