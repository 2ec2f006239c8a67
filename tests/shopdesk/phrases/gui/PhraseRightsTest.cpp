/*
 * Checks what the chat panel offers an account without administrator rights, how it treats unnamed
 * groups and new group names, and how it shows unusual server data. SetUp hosts the panel and
 * forces a query, so a test starts with filled lists. The tests then click at spots found by
 * header text or by group and phrase uid, and read the outcome from the recorded menus, the host's
 * commands and the server's requests. The last test replaces one server answer with its own and
 * refreshes again.
 */
#include "PhrasePanelFixture.h"
#include "bus/PhraseCommand.h"

#include "CustomComboBox.h"
#include "phrases/ShortcutPhraseDialog.h"

namespace
{
using web::json::value;

// A null phrases pointer leaves the field out of the object entirely, which is a different answer
// from an empty array.
value RightsGroup(const char* uid, const char* name, const value* phrases)
{
    value group = value::object();
    group["uid"] = value::string(uid);
    group["groupname"] = value::string(name);
    if (phrases)
        group["phrases"] = *phrases;
    return group;
}
} // namespace

// A staff member without administrator rights, with a personal group without a name and one
// named as the panel would name the next new group.
class PhraseRightsTest : public PhrasePanelFixture
{
protected:
    TestDataSet Data() override
    {
        TestDataSet data = TestDataSet::Demo();
        data.accounts.front().admin = false;
        data.phraseGroups.push_back({"G-U", "", 0, {{"PH-U", "没有分组的短语", ""}}});
        data.phraseGroups.push_back({"G-N", "未命名1", 0, {}});
        return data;
    }

    void SetUp() override
    {
        PhrasePanelFixture::SetUp();
        // A fatal assertion only returns from the function it stands in, so a failed base SetUp
        // has to be noticed here before the panel is used.
        if (HasFatalFailure())
            return;
        chat = Host(Chat);
        // The chat panel does not query when it is hosted alone; without this command the lists
        // would hold no server groups.
        UiParam refresh({Chat, UI_CMD_PHRASE_REFRESH});
        MainUi::Instance()->Dispatch(&refresh);
        ASSERT_TRUE(PumpUntil([&] { return Shows(chat->GetTeamView(), "团队话术"); }));
    }

    ShortcutPhrasePanel* chat = nullptr;
};

TEST_F(PhraseRightsTest, ANonAdministratorGetsNoTeamMenuNoTeamGroupEntryAndOnlyThePersonalTarget)
{
    // The exact comparison also shows that the new-group entry is missing from the team list.
    EXPECT_EQ(chat->GetTeamView().GroupTexts(), std::vector<wxString>{wxString::FromUTF8("团队话术")});
    PickFromMenus(chat, 0);
    // A header and a phrase row have menus of their own, so both are tried.
    MouseAt(chat->m_teamList, wxEVT_RIGHT_UP, Header(chat->m_teamList, wxString::FromUTF8("团队话术")).at);
    MouseAt(chat->m_teamList, wxEVT_RIGHT_UP, Row(chat->m_teamList, "G-3", "PH-4").at);
    EXPECT_TRUE(menus.empty());

    std::vector<wxString> targets;
    OnModal([&](wxDialog* dialog) {
        auto* editor = dynamic_cast<ShortcutPhraseDialog*>(dialog);
        ASSERT_TRUE(editor);
        for (unsigned i = 0; i < editor->m_targetChoice->GetCount(); ++i)
            targets.push_back(editor->m_targetChoice->GetString(i));
        // Cancelling must send nothing, which the empty addPhrase list confirms below.
        dialog->EndModal(wxID_CANCEL);
    });
    PressButton(chat->m_newButton);
    EXPECT_EQ(targets, std::vector<wxString>{wxString::FromUTF8("个人")});
    EXPECT_TRUE(Requests("im/phrase/addPhrase").empty());
}

TEST_F(PhraseRightsTest, AGroupWithoutANameHasNoMenuButItsPhrasesDo)
{
    ShowPersonalTab(chat);
    // The group with the empty name is shown under this label instead.
    EXPECT_TRUE(Shows(chat->GetPersonalView(), "未分组"));
    PickFromMenus(chat, 0);
    MouseAt(chat->m_personalList, wxEVT_RIGHT_UP, Header(chat->m_personalList, wxString::FromUTF8("未分组")).at);
    MouseAt(chat->m_personalList, wxEVT_RIGHT_UP, Header(chat->m_personalList, PhraseListView::NewGroupLabel).at);
    EXPECT_TRUE(menus.empty());
    // The clicks on the two headers recorded nothing, so this menu is the only one expected.
    MouseAt(chat->m_personalList, wxEVT_RIGHT_UP, Row(chat->m_personalList, "G-U", "PH-U").at);
    EXPECT_EQ(menus, (std::vector<std::vector<int>>{{ShortcutPhrasePanel::MENU_PERSONAL_EDIT_PHRASE,
                                                     ShortcutPhrasePanel::MENU_PERSONAL_DELETE_PHRASE}}));

    // A click on a phrase hands it to the host.
    HoverAndClickAt(chat->m_personalList, Row(chat->m_personalList, "G-U", "PH-U").at);
    ASSERT_EQ(Count(Chat, UI_CMD_PHRASE_INSERT), 1);
    EXPECT_EQ(seen.back().text, wxString::FromUTF8("没有分组的短语"));
}

TEST_F(PhraseRightsTest, TheNewGroupEntryAsksForTheFirstFreeNameAndAsksAgainBeforeTheAnswer)
{
    ShowPersonalTab(chat);
    // The spot is looked up once for both clicks, which are meant to fall before an answer adds a
    // group and moves the entry down.
    const ListSpot entry = Header(chat->m_personalList, PhraseListView::NewGroupLabel);
    HoverAndClickAt(chat->m_personalList, entry.at);
    HoverAndClickAt(chat->m_personalList, entry.at);
    ASSERT_TRUE(WaitForRequests("addPhraseGroup", 2));
    for (const RecordedRequest& add : Requests("addPhraseGroup"))
    {
        // G-N already uses 未命名1, so 2 is the first free number. The second click arrives at the
        // same name, because the first new group is not in the lists yet.
        EXPECT_EQ(add.Field("groupname"), "未命名2");
        EXPECT_EQ(add.Field("phraseType"), "0");
        EXPECT_EQ(add.Field("phraseForeign"), "10086");  // the seller id
    }
    // Equal names do not merge: both new groups appear, and the new-group entry stays last after
    // them.
    ASSERT_TRUE(PumpUntil([&] {
        const auto texts = chat->GetPersonalView().GroupTexts();
        return std::count(texts.begin(), texts.end(), wxString::FromUTF8("未命名2")) == 2;
    }));
    EXPECT_EQ(chat->GetPersonalView().GroupTexts().back(), PhraseListView::NewGroupLabel);
}

TEST_F(PhraseRightsTest, AHostileQueryAnswerFillsTheListsLiterally)
{
    value longPhrase = value::object();
    longPhrase["phraseuid"] = value::string("PH-LONG");
    longPhrase["phrasecontent"] = value::string(std::string(20000, 'x'));
    longPhrase["phraseremark"] = value::string("");
    const value phrases = value::array({longPhrase});
    value reply = value::object();
    // G-E comes without a phrases field; it must still get its header, just no rows.
    reply["personalGroup"] = value::array({RightsGroup("G-B", "<b>粗</b>", &phrases), RightsGroup("G-E", "空组", nullptr)});
    reply["groupGroup"] = value::array({RightsGroup("G-I", "<i>t</i>", nullptr)});
    // The answer has to be in place before the refresh is dispatched, because it serves one
    // request only.
    platform->GetIMServer().AnswerOnce("im/phrasegroup/findPhraseGroupAndPhrase", CannedReply::Envelope(200, reply));

    UiParam refresh({Chat, UI_CMD_PHRASE_REFRESH});
    MainUi::Instance()->Dispatch(&refresh);
    // Waiting for a header found only in the new answer matters here, since the lists were already
    // filled by SetUp.
    ASSERT_TRUE(PumpUntil([&] { return Shows(chat->GetTeamView(), "<i>t</i>"); }));
    // The whole list is compared, so the earlier groups must be gone and the tags must stand as
    // plain characters.
    EXPECT_EQ(chat->GetPersonalView().GroupTexts(),
              (std::vector<wxString>{"<b>" + wxString::FromUTF8("粗") + "</b>", wxString::FromUTF8("空组"), PhraseListView::NewGroupLabel}));
    const long row = chat->m_personalList->GetFirstItem("G-B");
    ASSERT_NE(row, GroupListBox::InvalidId);
    // Of the 20000 characters the row shows 39 and three dots.
    EXPECT_EQ(chat->m_personalList->GetItemText(row), wxString(39, 'x') + "...");
    EXPECT_EQ(chat->m_personalList->GetFirstItem("G-E"), GroupListBox::InvalidId);
}
