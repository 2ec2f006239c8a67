// The keyboard stays in the conversation the merchant sees while buyers come and go: real key
// presses on a display of its own, with the pointer (which the keyboard follows without a
// window manager) over the chat window.
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "../ConversationPanelFixture.h"
#include "MessageEditContent.h"
#include "MessageEditCtrl.h"
#include "chat/conversation/ChatPhraseTip.h"
#include "phrases/ShortcutPhraseTipDialog.h"

namespace
{
using namespace std::chrono_literals;

wxString EditorText(const ChatPanel& panel)
{
    return panel.GetInputView()->GetContent().GetAsMessageText();
}
}

class ConversationFocusTest : public ConversationPanelTest
{
protected:
    void SetUp() override
    {
        ConversationPanelTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return panel->GetInputView()->IsShownOnScreen(); }, 20s));
        MessageEditCtrl* editor = panel->GetInputView();
        const wxSize client = editor->GetClientSize();
        keys.MouseMove(editor->ClientToScreen(wxPoint(client.x / 2, client.y / 2)));
        editor->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == editor; }, 20s));
    }

    // Every editor but the shown one with what it holds, in UTF-8 so that a failure reads.
    std::vector<std::string> StrayTexts() const
    {
        std::vector<std::string> stray;
        for (const auto& [jid, each] : chat->Conversations().Panels())
            if (each != chat->Conversations().CurrentPanel() && !EditorText(*each).empty())
                stray.push_back((jid + ": " + EditorText(*each)).utf8_string());
        return stray;
    }

    size_t TypedSoFar() const
    {
        size_t count = 0;
        for (const auto& [jid, each] : chat->Conversations().Panels())
            count += each->GetInputView()->GetCharCount();
        return count;
    }

    // One real key press of a letter; waits until some editor took it.
    void Type(char letter)
    {
        const size_t before = TypedSoFar();
        typed += letter;
        keys.Char(letter);
        ASSERT_TRUE(PumpUntil([&] { return TypedSoFar() > before; }, 20s)) << typed;
    }

    // A buyer the merchant never served writes, and has a conversation out of sight.
    void NewBuyerWrites(int number)
    {
        const std::string jid = "newcomer" + std::to_string(number) + "@im.korvex.test";
        Push(Chat("first-" + std::to_string(number), jid, "hello"));
        ASSERT_TRUE(PumpUntil([&] { return RowOf(jid) >= 0 && chat->Conversations().Panels().count(jid) == 1; }, 20s))
            << jid;
    }

    wxUIActionSimulator keys;
    std::string typed;
};

TEST_F(ConversationFocusTest, NewBuyersWritingLeaveEveryTypedCharacterInTheShownEditor)
{
    Type('a');
    for (int buyer = 1; buyer <= 4; ++buyer)
    {
        SCOPED_TRACE(buyer);
        NewBuyerWrites(buyer);
        EXPECT_EQ(wxWindow::FindFocus(), panel->GetInputView());
        Type(static_cast<char>('a' + buyer));
    }
    EXPECT_EQ(chat->Conversations().CurrentPanel(), panel);
    EXPECT_EQ(EditorText(*panel), wxString(typed));
    EXPECT_TRUE(StrayTexts().empty()) << testing::PrintToString(StrayTexts());
}

// A "#" starts the phrase tip a moment later; the merchant opens another conversation first.
TEST_F(ConversationFocusTest, APhraseTipDueInAConversationLeftBehindNeitherShowsNorTakesTheKeyboard)
{
    OnePersonalPhrase("ok, I am here");
    ChatPhraseTip& tip = panel->GetPhraseTip();
    tip.SetPeriod(1h);
    // What the keyboard types as shift and a digit depends on the keyboard's layout.
    panel->GetInputView()->AddText("#");
    Type('o');
    ASSERT_TRUE(tip.GetTipTimer().IsRunning());
    Know(BuyerTwo);
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, true));
    ChatPanel* next = chat->Conversations().Panels().at(BuyerTwo);
    ASSERT_EQ(chat->Conversations().CurrentPanel(), next);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == next->GetInputView(); }, 20s));

    tip.UpdatePhraseTip();
    EXPECT_FALSE(tip.GetTip() && tip.GetTip()->IsShownPopup());
    EXPECT_EQ(wxWindow::FindFocus(), next->GetInputView());
    const wxString before = EditorText(*panel);
    Type('x');
    EXPECT_EQ(EditorText(*next), "x");
    EXPECT_EQ(EditorText(*panel), before);
}
