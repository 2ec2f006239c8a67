#include <string>

#include <gtest/gtest.h>

#include "DemoLogin.h"
#include "EndToEnd.h"
#include "MainBar.h"
#include "ScreenWindows.h"
#include "WaitUntil.h"

using namespace std::chrono_literals;

namespace
{
const char* const PhraseCaseSeller = "demo@im.korvex.test";
// The new phrase goes into the demo merchant's second personal group, "物流" (uid "G-2"), under
// its one phrase.
const char* const PhraseCaseText = "今天下午四点前下单，当天发货。";
const char* const PhraseCaseGroupUid = "G-2";

// Places in the chat window at its first size, from its right edge where the phrase column
// sits: the toolbar's phrase toggle, the column's "个人" tab, its "+新建" button, the second
// personal group's header and, once it is open, that group's second row; the editor's text
// area left of the column.
struct PhraseCaseChat
{
    static constexpr int PhraseToggleFromRight = 354;
    static constexpr int ToolbarY = 387;
    // The crossbar of the toggle's "A", grey while the toggle is up.
    static constexpr int ToggleCrossbarY = 390;
    static constexpr EndToEnd::Colour IconGrey{102, 102, 102};
    static constexpr int PersonalTabFromRight = 202;
    static constexpr int TabsY = 94;
    static constexpr int NewButtonFromRight = 38;
    static constexpr int NewButtonFromBottom = 22;
    static constexpr int SecondGroupHeaderY = 177;
    static constexpr int SecondGroupSecondRowY = 259;
    static constexpr int EditorX = 480;
    static constexpr int EditorFromBottom = 140;
    // What shows once each step took effect: the button's grey where the column was white, the
    // selected tab's red line, and the "新建分组" header moved down below the opened group's rows.
    static constexpr int TabLineY = 110;
    static constexpr int MovedNewGroupHeaderY = 296;
    static constexpr EndToEnd::Colour White{255, 255, 255};
    static constexpr EndToEnd::Colour TabLineRed{212, 43, 42};
    static constexpr EndToEnd::Colour HeaderGrey{238, 238, 238};
};

// The phrase editor: its size, its content field, the group choice's arrow and list, the
// second group in that list, and "确认".
struct PhraseCaseEditor
{
    static constexpr int Width = 470;
    static constexpr int Height = 380;
    static constexpr int ContentX = 230;
    static constexpr int ContentY = 130;
    static constexpr int GroupArrowX = 450;
    static constexpr int GroupArrowY = 296;
    static constexpr int GroupListWidth = 135;
    static constexpr int GroupListHeight = 54;
    static constexpr int SecondGroupInListX = 360;
    static constexpr int SecondGroupInListY = 350;
    static constexpr int ConfirmX = 315;
    static constexpr int ConfirmY = 354;
};

// A buyer writes; the chat window opens from the main bar's chat button on that conversation.
EndToEnd::WindowId OpenPhraseCaseChat(EndToEnd& e2e)
{
    EXPECT_TRUE(e2e.Platform().GetXmppServer().PushRaw(
        PhraseCaseSeller, "<message id='phrase-e2e-1' type='chat' from='buyer@im.korvex.test/pc' to='demo@im.korvex.test'>"
                          "<body>你好，今天能发货吗？</body></message>"));
    // The conversation is there once the window asked the platform about the buyer.
    EXPECT_TRUE(e2e.Platform().GetIMServer().WaitForRequest("im/seller/getServedInfo", 30s).has_value());
    return OpenChatWindowFromMainBar(e2e);
}

std::string PhraseCaseClipboard(EndToEnd& e2e)
{
    try
    {
        return e2e.RunTool("xclip", {"-selection", "clipboard", "-o"}, 5s);
    }
    catch (const std::runtime_error&)
    {
        return std::string();
    }
}

// The phrase was typed through the clipboard: it must not be what the editor's copy is taken for.
void EmptyPhraseCaseClipboard(EndToEnd& e2e)
{
    // xclip stays behind to serve the clipboard: it must not hold the test's output open.
    ChildProcess::Options options;
    options.environment = e2e.Environment();
    options.output = ChildProcess::Output::Discard;
    ChildProcess clip("xclip", {"-selection", "clipboard", "-i", "/dev/null"}, options);
    const auto exit = clip.WaitForExit(EndToEnd::DefaultTimeout);
    ASSERT_TRUE(exit && exit->Succeeded()) << "xclip could not take the clipboard";
    ASSERT_TRUE(WaitUntil([&] { return PhraseCaseClipboard(e2e).empty(); }, 30s));
}

// The editor's text, as the merchant would copy it out.
std::string PhraseCaseEditorText(EndToEnd& e2e, EndToEnd::WindowId chat, const EndToEnd::Geometry& window)
{
    e2e.Focus(chat);
    e2e.Click(chat, PhraseCaseChat::EditorX, window.height - PhraseCaseChat::EditorFromBottom);
    e2e.Key("ctrl+a ctrl+c");
    std::string copied;
    WaitUntil([&] { return !(copied = PhraseCaseClipboard(e2e)).empty(); }, 30s);
    return copied;
}
} // namespace

// A merchant writes a phrase once and uses it: "+新建" in the chat window's phrase column, the
// text, a group, "确认": the platform stores it; a click on its new row puts it in the editor as
// a line and Enter sends it to the buyer.
TEST(PhraseEndToEnd, ANewPhraseIsStoredItsRowFillsTheEditorAndEnterSendsItToTheBuyer)
{
    EndToEnd e2e;
    ASSERT_NE(StartLoggedInAsDemo(e2e), nullptr);
    const EndToEnd::WindowId chat = OpenPhraseCaseChat(e2e);
    ASSERT_NE(chat, 0u) << "no chat window";
    using Chat = PhraseCaseChat;
    using Editor = PhraseCaseEditor;
    const auto pixel = [&](int x, int y) { return e2e.WindowPixel(chat, x, y); };
    // The window lays itself out once shown: its places count once the toggle stands in its own.
    EndToEnd::Geometry window;
    const auto toggleDrawn = [&] {
        window = e2e.WindowGeometry(chat);
        return pixel(window.width - Chat::PhraseToggleFromRight, Chat::ToggleCrossbarY) == Chat::IconGrey;
    };
    ASSERT_TRUE(WaitUntil(toggleDrawn, 30s)) << "no phrase toggle in the toolbar";
    e2e.Click(chat, window.width - Chat::PhraseToggleFromRight, Chat::ToolbarY);
    const int newX = window.width - Chat::NewButtonFromRight;
    const int newY = window.height - Chat::NewButtonFromBottom;
    ASSERT_TRUE(WaitUntil([&] { return pixel(newX, newY) != Chat::White; }, 30s)) << "no phrase column";
    e2e.Click(chat, newX, newY);
    EndToEnd::WindowId editor = 0;
    ASSERT_TRUE(WaitUntil([&] { return (editor = VisibleWindowSized(e2e, Editor::Width, Editor::Height)) != 0; }, 30s))
        << "no phrase editor";
    e2e.Focus(editor);
    e2e.Click(editor, Editor::ContentX, Editor::ContentY);
    e2e.Type(PhraseCaseText);
    e2e.Click(editor, Editor::GroupArrowX, Editor::GroupArrowY);
    ASSERT_TRUE(WaitUntil(
        [&] { return VisibleWindowSized(e2e, Editor::GroupListWidth, Editor::GroupListHeight) != 0; }, 30s))
        << "no group list";
    e2e.Click(editor, Editor::SecondGroupInListX, Editor::SecondGroupInListY);
    e2e.Click(editor, Editor::ConfirmX, Editor::ConfirmY);

    const auto added = e2e.Platform().GetIMServer().WaitForRequest("im/phrase/addPhrase", 30s);
    ASSERT_TRUE(added.has_value()) << "the phrase was not sent";
    EXPECT_EQ(added->Field("phraseContent"), PhraseCaseText);
    EXPECT_EQ(added->Field("groupuid"), PhraseCaseGroupUid);
    EXPECT_EQ(added->Field("phraseType"), "0");
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindowSized(e2e, Editor::Width, Editor::Height) == 0; }, 30s))
        << "the phrase editor stayed";

    const int columnX = window.width - Chat::PersonalTabFromRight;
    e2e.Click(chat, columnX, Chat::TabsY);
    ASSERT_TRUE(WaitUntil([&] { return pixel(columnX, Chat::TabLineY) == Chat::TabLineRed; }, 30s))
        << "no personal list";
    e2e.Click(chat, columnX, Chat::SecondGroupHeaderY);
    ASSERT_TRUE(WaitUntil([&] { return pixel(columnX, Chat::MovedNewGroupHeaderY) == Chat::HeaderGrey; }, 30s))
        << "the group did not open on its two rows";
    EmptyPhraseCaseClipboard(e2e);
    e2e.Click(chat, columnX, Chat::SecondGroupSecondRowY);
    // The phrase goes in alone: a line break after it would go out with the message.
    EXPECT_EQ(PhraseCaseEditorText(e2e, chat, window), std::string(PhraseCaseText));

    // Enter sends what the editor holds to the buyer.
    e2e.Key("End Return");
    const std::string sent = e2e.Platform().GetXmppServer().WaitForStanza(
        PhraseCaseSeller, std::string("<message*to=\"buyer@im.korvex.test\"*<body>") + PhraseCaseText + "*</body>*", 30s);
    EXPECT_FALSE(sent.empty()) << "the buyer got no phrase";
}
