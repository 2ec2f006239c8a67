// The conversation panel's two toggles and the information column: the history toggle opens and
// closes the history tab, the phrase toggle trades the column for the phrases, and closing the
// history tab by its close box releases the toggle.
#include <wx/tglbtn.h>

#include "BitmapToggleButton.h"
#include "ConversationPanelFixture.h"
#include "chat/info/ChatHistory.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/info/CloseableButtonGroup.h"

// Clicks are synthesized as wx events and processed synchronously, so each case checks the tab
// strip, the toggles and the panel right after a click, without waiting.
class InfoColumnTogglesTest : public ConversationPanelTest
{
protected:
    // Finds a toggle by its tooltip among the panel's direct children only. A changed tooltip or a
    // deeper nesting gives null, which the cases assert against before they click.
    BitmapToggleButton* Toggle(const char* tooltip) const
    {
        for (wxWindow* child : panel->GetChildren())
        {
            auto* toggle = dynamic_cast<BitmapToggleButton*>(child);
            if (toggle && toggle->GetToolTipText() == wxString::FromUTF8(tooltip))
                return toggle;
        }
        return nullptr;
    }

    // As a click on it does: the toggle flips and announces itself.
    void Click(BitmapToggleButton* toggle)
    {
        // The value flips before the event is built, because the event's int is read back from it:
        // a released toggle becomes pressed and sends 1.
        toggle->SetValue(!toggle->GetValue());
        wxCommandEvent click(wxEVT_TOGGLEBUTTON, toggle->GetId());
        click.SetEventObject(toggle);
        click.SetInt(toggle->GetValue() ? 1 : 0);
        toggle->ProcessWindowEvent(click);
    }

    std::vector<wxString> TabTexts() const
    {
        std::vector<wxString> texts;
        CloseableButtonGroup* tabs = chat->GetInfoColumn()->GetTabs();
        for (unsigned index = 0; index < tabs->GetButtonCount(); ++index)
            texts.push_back(tabs->GetButtonText(index));
        return texts;
    }
};

TEST_F(InfoColumnTogglesTest, TheTogglesOpenTheHistoryTabAndTradeTheColumnForThePhrases)
{
    BitmapToggleButton* history = Toggle("聊天记录");
    BitmapToggleButton* phrases = Toggle("快捷短语");
    ASSERT_NE(history, nullptr);
    ASSERT_NE(phrases, nullptr);
    CloseableButtonGroup* tabs = chat->GetInfoColumn()->GetTabs();

    // The buyer's three tabs gain a fourth, so the history tab is selected at index 3.
    Click(history);
    EXPECT_EQ(TabTexts().size(), 4u);
    EXPECT_EQ(tabs->GetSelection(), 3u);
    EXPECT_EQ(chat->GetHistory()->GetPeer(), Buyer);
    EXPECT_TRUE(chat->GetInfoPanel()->IsShown());

    // History is still open here, so this one click must also release its toggle and take the
    // count from four back to three.
    Click(phrases);
    EXPECT_FALSE(history->GetValue());
    EXPECT_EQ(TabTexts().size(), 3u);
    EXPECT_FALSE(chat->GetInfoPanel()->IsShown());
    EXPECT_FALSE(tabs->IsShown());

    // The second click releases the phrase toggle, which brings the information column back.
    Click(phrases);
    EXPECT_TRUE(chat->GetInfoPanel()->IsShown());
    EXPECT_TRUE(tabs->IsShown());
    EXPECT_EQ(panel->GetRightColumnMode(), ChatPanel::InformationColumn);
}

TEST_F(InfoColumnTogglesTest, ClosingTheHistoryTabReleasesTheToggle)
{
    BitmapToggleButton* history = Toggle("聊天记录");
    ASSERT_NE(history, nullptr);
    Click(history);
    ASSERT_TRUE(history->GetValue());
    CloseableButtonGroup* tabs = chat->GetInfoColumn()->GetTabs();
    // Index 3 is the history tab, behind the buyer's three. An empty rectangle would leave no box
    // to aim at, hence the assertion before the press.
    const wxRect box = tabs->CloseBoxRect(3);
    ASSERT_FALSE(box.IsEmpty());
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    // Aims at the middle of the box: with x 100 and width 16 the press lands at 108.
    down.SetPosition(wxPoint(box.x + box.width / 2, box.y + box.height / 2));
    down.SetEventObject(tabs);
    tabs->ProcessWindowEvent(down);
    EXPECT_FALSE(history->GetValue());
    EXPECT_EQ(TabTexts().size(), 3u);
}
