#include <gtest/gtest.h>

#include "Message.h"
#include "MessageComplexPart.h"
#include "MessageRendererBase.h"
#include "PartDescription.h"

namespace
{

Message Received(const wxString& body)
{
    return Message::Create(Message::Received, "buyer@korvex.test", "seller@korvex.test", body, wxDateTime::Now(),
                           false);
}

TEST(MessageTest, NewMessageDefaults)
{
    const Message message(Message::Sent);
    EXPECT_EQ(message.GetDirection(), Message::Sent);
    EXPECT_EQ(message.GetUid().length(), 36u);
    EXPECT_NE(message.GetUid(), Message(Message::Sent).GetUid());
    EXPECT_TRUE(message.GetParts().empty());
    EXPECT_FALSE(message.GetTime().IsValid());
    EXPECT_FALSE(message.GetSendTime().IsValid());
    EXPECT_TRUE(message.GetShowRecentMessage());
    EXPECT_FALSE(message.GetIsOfflineMsg() || message.GetIsAutoReplyMsg() || message.GetIsErrorMessage()
                 || message.GetIsIllegalLink() || message.GetSendOk());
    EXPECT_EQ(message.GetFromIdType() + message.GetToIdType(), 0);
    EXPECT_TRUE(message.GetSubject().empty() && message.GetSeqId().empty() && message.GetUidReq().empty());
}

TEST(MessageTest, CreateFillsAddressesTimeAndParts)
{
    const wxDateTime time(13, wxDateTime::Dec, 2026, 18, 30, 5);
    const Message message =
        Message::Create(Message::Sent, "s@korvex.test", "b@korvex.test", "hi [emo:1]", time, false);
    EXPECT_EQ(message.GetFrom(), "s@korvex.test");
    EXPECT_EQ(message.GetTo(), "b@korvex.test");
    EXPECT_EQ(message.GetTime(), time);
    EXPECT_FALSE(message.GetSendTime().IsValid());
    EXPECT_TRUE(message.GetSubject().empty());
    EXPECT_EQ(DescribeParts(message.GetParts()), (std::vector<std::string>{"text:hi ", "emo:1"}));
    EXPECT_EQ(message.GetThatPerson(), "b@korvex.test");
    EXPECT_EQ(Received("x").GetThatPerson(), "buyer@korvex.test");
}

TEST(MessageTest, EmptyBodyIsAWelcome)
{
    const Message message = Received("");
    EXPECT_EQ(DescribeParts(message.GetParts()), std::vector<std::string>{"welcome"});
    EXPECT_TRUE(message.IsWelcome());
    EXPECT_TRUE(message.GetContent().empty());
    EXPECT_TRUE(message.GetDisplayContent().empty());
    EXPECT_FALSE(message.GetIsIllegalLink());
}

TEST(MessageTest, CreateUnescapesEntitiesOncePerEntityInOrder)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"&lt;b&gt; &apos;x&apos; &quot;y&quot; a&amp;b", "<b> 'x' \"y\" a&b"},
        {"&amp;lt;", "&lt;"},
        {"&amp;amp;", "&amp;"},
        {"&lt", "&lt"},
    };
    for (const auto& [escaped, plain] : cases)
    {
        const Message message =
            Message::Create(Message::Received, "b", "s", escaped, wxDateTime::Now(), true);
        EXPECT_EQ(message.GetContent(), plain) << escaped;
        EXPECT_EQ(Received(escaped).GetContent(), escaped) << "kept without unescape";
    }
}

TEST(MessageTest, UnescapedMarkupBecomesLinksAndImages)
{
    const Message message = Message::Create(Message::Received, "b", "s",
                                            "&lt;a href=&quot;http://evil.example/&quot;&gt;[img:www.a.com/1.png]",
                                            wxDateTime::Now(), true);
    EXPECT_EQ(DescribeParts(message.GetParts()),
              (std::vector<std::string>{"text:<a href=\"", "web:http://evil.example/", "text:\">", "img:www.a.com/1.png"}));
    EXPECT_TRUE(message.GetIsIllegalLink());
}

TEST(MessageTest, ContentAndDisplayContent)
{
    Message message = Received(wxString::FromUTF8("好[emo:smile][img:http://a.korvex.test/1.png]www.korvex.test"));
    EXPECT_EQ(message.GetContent(), wxString::FromUTF8("好[emo:smile][img:http://a.korvex.test/1.png]www.korvex.test"));
    EXPECT_EQ(message.GetDisplayContent(), wxString::FromUTF8("好[表情][图片]www.korvex.test"));

    message.AddText(" more");
    message.AddImage("http://a.korvex.test/2.png", "/tmp/2.png");
    EXPECT_EQ(message.GetContent(), wxString::FromUTF8("好[emo:smile][img:http://a.korvex.test/1.png]www.korvex.test more"
                                       "[img:http://a.korvex.test/2.png]"));
    const auto image = std::dynamic_pointer_cast<MessageImagePartBase>(message.GetParts().back());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetLocal(), "/tmp/2.png");
}

TEST(MessageTest, ParseTakesTheFlagOfItsOwnParse)
{
    Message message(Message::Received);
    message.Parse("http://evil.example");
    EXPECT_TRUE(message.GetIsIllegalLink());
    message.Parse("http://korvex.test");
    EXPECT_FALSE(message.GetIsIllegalLink());
    EXPECT_EQ(DescribeParts(Message::ParseContent("")), std::vector<std::string>{"welcome"});
}

TEST(MessageTest, SubjectTests)
{
    struct Case
    {
        const char* subject;
        bool welcome;
        bool system;
        bool endService;
    };
    for (const Case& c : {Case{"", false, false, false}, Case{"askwelcome", true, true, false},
                          Case{"AskWelcome", false, true, false}, Case{"endService", false, true, true},
                          Case{"endservice", false, true, false}, Case{"sys", false, true, false}})
    {
        Message message = Received("hello");
        message.SetSubject(c.subject);
        EXPECT_EQ(message.IsWelcome(), c.welcome) << c.subject;
        EXPECT_EQ(message.IsSystemMessage(), c.system) << c.subject;
        EXPECT_EQ(message.IsEndService(), c.endService) << c.subject;
    }
    EXPECT_EQ(Message::subjectSys, Message::subjectSysUserEnter);
}

TEST(MessageTest, HasUnsafeUrls)
{
    EXPECT_FALSE(Received("www.korvex.test and http://a.palmora.test/x").HasUnsafeUrls());
    EXPECT_TRUE(Received("www.korvex.test and http://a.evil.example/x").HasUnsafeUrls());
    // A product link is not a web address part.
    EXPECT_FALSE(Received("http://shop.korvex.test/products/1").HasUnsafeUrls());
    EXPECT_FALSE(Received("[img:http://evil.com/1.png]").HasUnsafeUrls());
}

TEST(MessageTest, ExtensionsKeepTheFirstValue)
{
    Message message(Message::Received);
    message.AddExtention(Message::extendOrderId, "1");
    message.AddExtention(Message::extendOrderId, "2");
    message.AddExtention("OrderId", "3");
    EXPECT_EQ(message.GetExtention("orderId"), "1");
    EXPECT_EQ(message.GetExtention("OrderId"), "3");
    EXPECT_EQ(message.GetExtention("missing"), "");
    std::map<wxString, wxString> copy = message.GetExtentions();
    copy["orderId"] = "changed";
    EXPECT_EQ(message.GetExtention("orderId"), "1");
    EXPECT_EQ(copy.size(), 2u);
}

TEST(MessageTest, ComplexPartAttributesKeepTheFirstValue)
{
    MessageComplexPart part(MessageComplexPart::ProductLink, "http://shop.korvex.test/products/1");
    part.SetAttribute("productid", "1");
    part.SetAttribute("productid", "2");
    part.SetAttribute("ProductId", "3");
    EXPECT_EQ(part.GetAttribute("productid"), "1");
    EXPECT_EQ(part.GetAttribute("ProductId"), "3");
    EXPECT_EQ(part.GetAttribute("missing"), "");
    EXPECT_EQ(part.ToString(), "http://shop.korvex.test/products/1");
    EXPECT_EQ(part.ToDisplayString(), "http://shop.korvex.test/products/1");
}

TEST(MessageTest, ReParsePartsBuildsAnOrderFromExtensions)
{
    Message order = Received("any text");
    order.SetSubject(Message::subjectOrderInfo);
    order.AddExtention("orderId", "9001");
    order.AddExtention("orderUrl", "http://korvex.test/o/9001");
    EXPECT_TRUE(order.ReParseParts());
    EXPECT_EQ(DescribeParts(order.GetParts()),
              std::vector<std::string>{"complex0: orderid=9001 orderurl=http://korvex.test/o/9001"});
    EXPECT_TRUE(order.GetSubject().empty());

    Message other = Received("any text");
    other.SetSubject(Message::subjectWriting);
    EXPECT_TRUE(other.ReParseParts());
    EXPECT_EQ(other.GetSubject(), "writing");
    EXPECT_EQ(DescribeParts(other.GetParts()), std::vector<std::string>{"text:any text"});
}

TEST(MessageTest, ReParseOrderPartsFromContent)
{
    Message order = Received(wxString::FromUTF8("订单号：20261213001"));
    order.SetSubject("OrderInfo");
    EXPECT_TRUE(order.ReParseOrderPartsFrom());
    EXPECT_EQ(DescribeParts(order.GetParts()),
              std::vector<std::string>{wxString::FromUTF8("complex0:订单号：20261213001 orderid=20261213001").utf8_string()});
    EXPECT_TRUE(order.GetSubject().empty());

    Message noPrefix = Received("order 1");
    noPrefix.SetSubject("OrderInfo");
    EXPECT_TRUE(noPrefix.ReParseOrderPartsFrom());
    EXPECT_TRUE(noPrefix.GetParts().empty());
    EXPECT_TRUE(noPrefix.GetSubject().empty());

    Message other = Received(wxString::FromUTF8("订单号：1"));
    other.SetSubject("orderinfo");
    EXPECT_FALSE(other.ReParseOrderPartsFrom());
    EXPECT_EQ(other.GetSubject(), "orderinfo");
    EXPECT_EQ(other.GetParts().size(), 1u);
}

TEST(MessageTest, ReParseIllegalLinkMasksOnlyInTheSellerClient)
{
    Message message = Received("a http://evil.example/x b");
    ASSERT_TRUE(message.GetIsIllegalLink());
    message.ReParseIllegalLink(message.GetContent());
    EXPECT_EQ(message.GetContent(), "a http://evil.example/x b");

    Message::bIMSeller = true;
    message.ReParseIllegalLink(message.GetContent());
    Message::bIMSeller = false;
    EXPECT_EQ(DescribeParts(message.GetParts()),
              (std::vector<std::string>{"text:a ", "text:http://******", "text: b"}));
    EXPECT_TRUE(message.GetIsIllegalLink());
}

TEST(MessageTest, CopiesShareNothingThatAReParseChanges)
{
    Message original = Received("http://evil.example/x");
    original.SetSubject("OrderInfo");
    original.AddExtention("orderId", "1");
    Message copy = original;
    EXPECT_EQ(copy.GetParts().front(), original.GetParts().front());
    copy.ReParseParts();
    EXPECT_EQ(DescribeParts(original.GetParts()), std::vector<std::string>{"web:http://evil.example/x"});
    EXPECT_EQ(original.GetSubject(), "OrderInfo");
}

// Records what a message hands to its renderer.
class RecordingRenderer : public MessageRendererBase, public MessagePartRendererBase
{
public:
    std::vector<std::string> calls;

    MessagePartRendererBase* GetPartRenderer() override { return this; }
    void BeginMessage(const MessageBase* message, bool append) override
    {
        calls.push_back(std::string("begin ") + (append ? "append" : "insert"));
        begun = message;
    }
    void EndMessage(const MessageBase* message) override { calls.push_back(message == begun ? "end" : "end other"); }
    void RenderComplexPart(const MessageComplexPartBase* part) override
    {
        calls.push_back("complex" + std::to_string(part->GetKind()));
    }
    void RenderWebAddressPart(const MessageWebAddressPartBase* part) override
    {
        calls.push_back("web:" + part->GetAddress().utf8_string());
    }
    void RenderTextPart(const MessageTextPartBase* part) override { calls.push_back("text:" + part->GetText().utf8_string()); }
    void RenderImagePart(const MessageImagePartBase* part) override
    {
        calls.push_back("img:" + part->GetRemote().utf8_string());
    }
    void RenderEmojiPart(const MessageEmojiPartBase* part) override { calls.push_back("emo:" + part->GetText().utf8_string()); }

private:
    const MessageBase* begun = nullptr;
};

TEST(MessageTest, RenderWithVisitsEveryPartKindInOrder)
{
    const Message message =
        Received("a[emo:1][img:http://a.com/1.png] www.x.com http://shop.korvex.test/products/7");
    RecordingRenderer renderer;
    message.RenderWith(&renderer, true);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"begin append", "text:a", "emo:1", "img:http://a.com/1.png",
                                                         "text: ", "web:www.x.com", "text: ", "complex1", "end"}));

    RecordingRenderer welcome;
    Received("").RenderWith(&welcome, false);
    EXPECT_EQ(welcome.calls, (std::vector<std::string>{"begin insert", "text:", "end"}));
}

TEST(MessageTest, RenderWithDrawsSystemMessagesFromTheSubjectAlone)
{
    Message message = Received("hello [emo:1]");
    message.SetSubject(Message::subjectSys);
    RecordingRenderer renderer;
    message.RenderWith(&renderer, false);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"begin insert", "end"}));
    message.RenderWith(nullptr, false);
}
}
