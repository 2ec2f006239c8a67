// The phrase tip closes when its window loses the focus, which windows of other tests on a
// shared display would take: this case has a display of its own.
#include "../ConversationPanelFixture.h"
#include "CloseListBox.h"
#include "chat/conversation/ChatPhraseTip.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "phrases/ShortcutPhraseTipDialog.h"

class PanelPhraseTipSwitchTest : public ConversationPanelTest
{
};

TEST_F(PanelPhraseTipSwitchTest, TheNextConversationTakesTheTipOfTheLastOneAway)
{
    OnePersonalPhrase("亲，在的");
    ChatPanel* first = panel;
    first->GetInputView()->AddText("#");
    ASSERT_TRUE(PumpUntil([&] { return first->GetPhraseTip().GetTip() && first->GetPhraseTip().GetTip()->IsShownPopup(); },
                          std::chrono::seconds(20)));

    Know(BuyerTwo);
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
    // What Tab does: the next row's conversation comes up.
    CloseListBox* served = chat->GetNavigationPanel()->GetServedList();
    chat->Conversations().ActivateConversation(ChatNavigationPanel::FindRow(served, BuyerTwo), served);
    ASSERT_EQ(chat->Conversations().CurrentPanel(), chat->Conversations().Panels().at(BuyerTwo));
    EXPECT_FALSE(first->GetPhraseTip().GetTip()->IsShownPopup()) << "the tip would stay over the next conversation";
}
