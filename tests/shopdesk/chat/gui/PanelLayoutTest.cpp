// What a conversation panel shows before anything is said: its counter and tips, the controls
// its buyer's kind allows, and the two toggles of the chat window's right column.
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "BitmapToggleButton.h"
#include "Clicks.h"
#include "ConversationPanelFixture.h"
#include "EmojiListBox.h"

// Checks which controls a conversation panel shows, how its toggles steer the right column, and
// when it lays itself out. Controls are found by the text the user sees, either label or tooltip,
// and are driven by events built in the test. Panels other than the fixture's own, such as the
// placeholder or another shop's, are searched with ControlOf. Counter updates and layouts are
// deferred to the event queue, so those tests run the pending events before they read the outcome.
class PanelLayoutTest : public ConversationPanelTest
{
protected:
    // Looks through the direct children of the given panel and returns the first whose label or
    // tooltip equals the name, or null if there is none.
    static wxWindow* ControlOf(ChatPanel* owner, const char* name)
    {
        const wxString wanted = wxString::FromUTF8(name);
        for (wxWindow* child : owner->GetChildren())
            if (child->GetLabel() == wanted || child->GetToolTipText() == wanted)
                return child;
        return nullptr;
    }

    // The value is flipped first and the event then carries the same state, so a handler sees one
    // answer whether it asks the button or the event.
    void Toggle(const char* name)
    {
        auto* toggle = dynamic_cast<BitmapToggleButton*>(Control(name));
        ASSERT_NE(toggle, nullptr) << name;
        toggle->SetValue(!toggle->GetValue());
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        event.SetInt(toggle->GetValue() ? 1 : 0);
        toggle->GetEventHandler()->ProcessEvent(event);
    }

    bool Pressed(const char* name) const { return dynamic_cast<BitmapToggleButton*>(Control(name))->GetValue(); }
};

TEST_F(PanelLayoutTest, ANewPanelShowsItsCounterAndHidesWhatNeedsABuyer)
{
    // The placeholder is a panel without a conversation, so it shows the state before a buyer is
    // known.
    ChatPanel* fresh = chat->Conversations().Placeholder();
    EXPECT_EQ(ControlOf(fresh, "0/1000")->GetLabel(), "0/1000");
    for (const char* hidden : {"邀评", "站内消息", "快捷工单", "移除好友", "结束服务"})
        EXPECT_FALSE(ControlOf(fresh, hidden)->IsShown()) << hidden;
    for (const char* shown : {"发送图片", "发送表情", "发送文件", "快捷短语", "聊天记录", "发送"})
        EXPECT_TRUE(ControlOf(fresh, shown)->IsShown()) << shown;

    // Typing counts the characters.
    panel->GetInputView()->AddText("abc");
    // The counter follows through a pending event. The lookup by text is itself the check:
    // "0/1000" is no longer found and "3/1000" is.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(Control("0/1000"), nullptr);
    EXPECT_NE(Control("3/1000"), nullptr);
}

TEST_F(PanelLayoutTest, TransferAndInvitationFollowTheKindsOfBuyerAndMerchant)
{
    Know(OtherShop);
    // The kind of a peer arrives from the platform. Waiting for it before the panel opens lets the
    // controls be checked without pumping.
    ASSERT_TRUE(WaitForIdType(OtherShop, 2));
    ASSERT_TRUE(chat->Conversations().InsertConversation(OtherShop, false, false));
    ChatPanel* shop = chat->Conversations().Panels().at(OtherShop);
    struct Case
    {
        ChatPanel* peer;
        bool transfer;
        bool invitation;
    };
    // The merchant is a seller (2): only a buyer (1) may be handed on or invited.
    for (const Case& row : {Case{panel, true, true}, Case{shop, false, false}})
    {
        EXPECT_EQ(ControlOf(row.peer, "转接")->IsShown(), row.transfer) << row.peer->GetUserJid();
        EXPECT_EQ(ControlOf(row.peer, "邀评")->IsShown(), row.invitation) << row.peer->GetUserJid();
    }
}

TEST_F(PanelLayoutTest, TheHistoryToggleReleasesThePhraseToggleAndShowsTheInformationPages)
{
    Toggle("快捷短语");
    EXPECT_EQ(panel->GetRightColumnMode(), ChatPanel::PhraseColumn);
    EXPECT_FALSE(chat->GetInfoPanel()->IsShown());

    // Pressing one toggle has to release the other, since both share the right column.
    Toggle("聊天记录");
    EXPECT_FALSE(Pressed("快捷短语"));
    EXPECT_TRUE(Pressed("聊天记录"));
    EXPECT_EQ(panel->GetRightColumnMode(), ChatPanel::InformationColumn);
    EXPECT_TRUE(chat->GetInfoPanel()->IsShown());

    // Releasing the history toggle does not bring the phrases back; the column stays with the
    // information pages.
    Toggle("聊天记录");
    EXPECT_FALSE(Pressed("聊天记录"));
    EXPECT_EQ(panel->GetRightColumnMode(), ChatPanel::InformationColumn);
}

TEST_F(PanelLayoutTest, TheEmojiButtonOpensTheWindowsPickerAboveItself)
{
    EmojiListBox* picker = chat->GetEmojiPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_FALSE(picker->IsShownPopup());
    wxWindow* button = Control("发送表情");
    PressButton(button);
    EXPECT_TRUE(picker->IsShownPopup());
    // Its bottom edge stands on the button's top.
    EXPECT_EQ(picker->GetScreenRect().GetBottom() + 1, button->GetScreenPosition().y);
    picker->Dismiss();
}

namespace
{
// Counts the calls and still runs the real layout, so the panel behaves as usual. The inherited
// constructors let the factory build it from a parent alone.
class LayoutCountingPanel : public ChatPanel
{
public:
    using ChatPanel::ChatPanel;
    bool Layout() override
    {
        ++layouts;
        return ChatPanel::Layout();
    }
    int layouts = 0;
};
}

TEST_F(PanelLayoutTest, ABurstOfServingChangesLaysThePanelOutOnceAfterIt)
{
    // The factory has to be set before the conversation is inserted, because the panel is made
    // there. The cast below shows that it was used.
    chat->SetPanelFactory([](wxWindow* parent) { return new LayoutCountingPanel(parent); });
    Know(BuyerTwo);
    ASSERT_TRUE(WaitForIdType(BuyerTwo, 1));
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
    auto* counted = dynamic_cast<LayoutCountingPanel*>(chat->Conversations().Panels().at(BuyerTwo));
    ASSERT_NE(counted, nullptr);
    // Layouts queued while the panel opened are run off first, so they do not count towards the
    // burst.
    wxTheApp->ProcessPendingEvents();
    const int before = counted->layouts;

    // None of the 50 calls may lay out by itself. They leave one request in the queue between
    // them, which the pending events then carry out.
    for (int message = 0; message < 50; ++message)
        EXPECT_TRUE(counted->UpdateServingState(BuyerTwo));
    EXPECT_EQ(counted->layouts, before) << "laid out per message";
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(counted->layouts, before + 1);
}

// GTK keeps a shown tooltip drawn while the pointer stays: a tool's tip rests from the press
// that starts its action (a picker, the emoji popup, a dialog) until the pointer leaves the
// tool, and then comes back.
TEST_F(PanelLayoutTest, AToolsTooltipRestsFromItsPressUntilThePointerLeaves)
{
    for (const char* tool : {"发送图片", "发送表情", "聊天记录"})
    {
        // The pointer is fetched before the press and kept, because the tip that names the tool is
        // gone between the two events.
        wxWindow* control = Control(tool);
        ASSERT_NE(control, nullptr) << tool;
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(control->GetToolTip(), nullptr) << tool;

        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        leave.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(leave);
        ASSERT_NE(control->GetToolTip(), nullptr) << tool;
        EXPECT_EQ(control->GetToolTipText(), wxString::FromUTF8(tool));
    }
}
