/*
 * Hosts the chat window's and the settings window's phrase panels against a test server and checks
 * which requests go out, which panel redraws and which host module is told. A test drives a panel
 * through Sync, a dispatched refresh command or simulated mouse input, then compares recorded
 * requests, list texts and the commands counted per module. Answers arrive asynchronously, so
 * PumpUntil or WaitForRequests has to come before checks that rely on one. Requests and commands
 * add up over a test, so each expected count includes what earlier steps caused.
 */
#include "PhrasePanelFixture.h"
#include "bus/PhraseCommand.h"

#include "MessageEditCtrl.h"
#include "dialogs/UserInputTitleDialog.h"

namespace
{
} // namespace

using PhrasePanelSyncTest = PhrasePanelFixture;

TEST_F(PhrasePanelSyncTest, ASyncFromTheChatPanelRebuildsBothPanelsAndOnlyTheChatPanelSaysSo)
{
    ShortcutPhrasePanel* chat = Host(Chat);
    ShortcutPhrasePanel* settings = Host(Settings);
    ASSERT_TRUE(chat && settings);

    // The settings panel reads at once, for itself: the chat panel stores the forwarded
    // answer but keeps its lists.
    ASSERT_TRUE(PumpUntil([&] { return Shows(settings->GetPersonalView(), "常用语"); }));
    // Waiting until the chat host has had its answer gives the next check its meaning: the list
    // holds just the new-group entry although the data has arrived, not because it is still on its
    // way.
    ASSERT_TRUE(PumpUntil([&] { return Count(Chat, UI_CMD_HTTP_ANSWER) == 1; }));
    EXPECT_EQ(chat->GetPersonalView().GroupTexts(), std::vector<wxString>{PhraseListView::NewGroupLabel});
    EXPECT_EQ(Count(Settings, UI_CMD_PHRASE_QUERY_ANSWER), 1);
    EXPECT_EQ(Count(Chat, UI_CMD_PHRASE_QUERY_ANSWER), 0);

    Sync(chat);
    // Two queries in total: the first came from hosting the settings panel, the second from this
    // sync, so back() is the one to inspect.
    const auto queries = Requests(FindPath);
    ASSERT_EQ(queries.size(), 2u);
    const RecordedRequest& sync = queries.back();
    // Each source goes out as a type and an owner: 0 with the seller id 10086 for personal, 1 with
    // 1 for team, 2 with 1 for import.
    const std::pair<const char*, std::string> sent[] = {
        {"typePersonal", "0"}, {"foreignPersonal", "10086"}, {"typeGroup", "1"},
        {"foreignGroup", "1"},  {"typeImport", "2"},                       {"foreignImport", "1"}};
    for (const auto& [key, value] : sent)
        EXPECT_EQ(sync.Field(key), value) << key;
    // These names must be absent from the request altogether; sending them with an empty value
    // would fail too.
    for (const char* kept : {"actionfrom", "realActionfrom", "update_team", "update_person", "update_import"})
        EXPECT_FALSE(sync.HasField(kept)) << kept;

    // There is no PumpUntil here, so both panels must already be rebuilt when Sync returns.
    for (ShortcutPhrasePanel* panel : {chat, settings})
    {
        EXPECT_TRUE(Shows(panel->GetPersonalView(), "常用语"));
        EXPECT_TRUE(Shows(panel->GetPersonalView(), "物流"));
        EXPECT_TRUE(Shows(panel->GetTeamView(), "团队话术"));
    }
    EXPECT_EQ(chat->m_statusText->GetLabelText(), wxString::FromUTF8("同步成功！"));
    EXPECT_TRUE(settings->m_statusText->GetLabelText().empty());
    EXPECT_TRUE(chat->GetStatusTimer().IsRunning());
    EXPECT_EQ(chat->GetStatusTimer().GetInterval(), 3000);

    // The outcome goes once the status period has passed.
    chat->SetStatusPeriod(20);
    // The period is shortened before this sync because the sync starts the timer; the text then
    // goes after about 20 milliseconds instead of 3000.
    Sync(chat);
    EXPECT_TRUE(PumpUntil([&] { return chat->m_statusText->GetLabelText().empty(); }));
}

TEST_F(PhrasePanelSyncTest, CommandSeventyWithoutParametersForcesAQueryAndExportNamesTheVisibleSource)
{
    ShortcutPhrasePanel* chat = Host(Chat);
    ASSERT_TRUE(chat);
    // Hosting the chat panel by itself loads nothing, so the single query counted below can be put
    // down to the command.
    EXPECT_EQ(chat->GetTeamView().GroupTexts(), std::vector<wxString>{PhraseListView::NewGroupLabel});

    UiParam refresh({Chat, UI_CMD_PHRASE_REFRESH});
    MainUi::Instance()->Dispatch(&refresh);
    ASSERT_TRUE(PumpUntil([&] { return Shows(chat->GetTeamView(), "团队话术"); }));
    EXPECT_TRUE(Shows(chat->GetPersonalView(), "物流"));
    EXPECT_EQ(Requests(FindPath).size(), 1u);
    EXPECT_EQ(Count(Chat, UI_CMD_PHRASE_QUERY_ANSWER), 1);

    // Unforced, with data in the cache: no request.
    UiParam shown({Chat, UI_CMD_PHRASE_REFRESH});
    // The value "0" takes back the forced query that a command without this parameter asks for.
    shown.AddParam("ForceQueryWeb", "0");
    MainUi::Instance()->Dispatch(&shown);
    EXPECT_EQ(Requests(FindPath).size(), 1u);
    // With one panel alive no answer went anywhere else.
    for (const HostSaw& saw : seen)
        EXPECT_EQ(saw.module, Chat);

    // The export names the source of the visible tab, so the personal tab has to be in front
    // before the button is pressed.
    ShowPersonalTab(chat);
    PressButton(chat->m_exportButton);
    ASSERT_EQ(Count(Chat, UI_CMD_PHRASE_EXPORT), 1);
    // Type 0 and owner 10086, the same pair a sync sends for the personal source, joined by a bar.
    EXPECT_EQ(seen.back().text, "0|10086");
}

// Only the chat window handles an export or an import; the settings window's panel offers
// neither, so its host is never asked for them.
TEST_F(PhrasePanelSyncTest, OnlyTheChatPanelOffersExportAndImport)
{
    ShortcutPhrasePanel* chat = Host(Chat);
    ShortcutPhrasePanel* settings = Host(Settings);
    ASSERT_TRUE(chat && settings);
    EXPECT_TRUE(chat->m_exportButton->IsShown() && chat->m_importButton->IsShown());
    EXPECT_FALSE(settings->m_exportButton->IsShown());
    EXPECT_FALSE(settings->m_importButton->IsShown());
}

// Two personal groups share a name.
class PhrasePanelTwinGroupsTest : public PhrasePanelFixture
{
protected:
    // The two groups come on top of the demo data and differ only in uid and phrase, so a panel
    // that looked a group up by its name could pick the wrong one.
    TestDataSet Data() override
    {
        TestDataSet data = TestDataSet::Demo();
        data.phraseGroups.push_back({"G-7", "常用", 0, {{"PH-7", "第一组的短语", ""}}});
        data.phraseGroups.push_back({"G-8", "常用", 0, {{"PH-8", "第二组的短语", ""}}});
        return data;
    }
};

TEST_F(PhrasePanelTwinGroupsTest, ARenameInTheSettingsPanelNamesTheRightGroupAndShowsInTheChatPanelWithoutAQuery)
{
    ShortcutPhrasePanel* chat = Host(Chat);
    ShortcutPhrasePanel* settings = Host(Settings);
    ASSERT_TRUE(PumpUntil([&] { return Shows(settings->GetPersonalView(), "常用"); }));
    // The sync fills the chat panel's lists, which would otherwise have no group to rename. The
    // queries are counted after it, so the comparison at the end covers the rename alone.
    Sync(chat);
    const size_t queries = Requests(FindPath).size();

    ShowPersonalTab(settings);
    // The menu choice and the dialog handler are set up before the right click, because that click
    // is what leads to both.
    PickFromMenus(settings, ShortcutPhrasePanel::MENU_PERSONAL_RENAME_GROUP);
    OnModal([](wxDialog* dialog) {
        auto* input = dynamic_cast<UserInputTitleDialog*>(dialog);
        ASSERT_TRUE(input);
        // Cleared first, so that the name sent is exactly the new text whatever the editor held.
        input->m_editor->Clear();
        input->m_editor->AddText(wxString::FromUTF8("新名"));
        dialog->EndModal(wxID_OK);
    });
    // Index 1 is the second header with this name, counted from zero, and so belongs to G-8.
    const ListSpot second = Header(settings->m_personalList, wxString::FromUTF8("常用"), 1);
    MouseAt(settings->m_personalList, wxEVT_RIGHT_UP, second.at);

    ASSERT_TRUE(WaitForRequests("updatePhraseGroup", 1));
    const RecordedRequest rename = Requests("updatePhraseGroup").front();
    EXPECT_EQ(rename.Field("groupuid"), "G-8");
    EXPECT_EQ(rename.Field("groupname"), "新名");
    ASSERT_TRUE(PumpUntil([&] { return Shows(chat->GetPersonalView(), "新名"); }));
    // The old name must still be there, because G-7 keeps it; a rename applied by name would have
    // changed both groups.
    EXPECT_TRUE(Shows(chat->GetPersonalView(), "常用"));
    EXPECT_TRUE(Shows(settings->GetPersonalView(), "新名"));
    EXPECT_EQ(MainUi::Instance()->GetShortcutPhraseData().GetGroupName(ShortcutPhraseData::PERSONAL_GROUP, "G-7"),
              wxString::FromUTF8("常用"));
    EXPECT_EQ(Requests(FindPath).size(), queries);
    // Exactly one menu was opened, with these two entries in this order.
    EXPECT_EQ(menus, (std::vector<std::vector<int>>{{ShortcutPhrasePanel::MENU_PERSONAL_RENAME_GROUP,
                                                     ShortcutPhrasePanel::MENU_PERSONAL_DELETE_GROUP}}));
}
