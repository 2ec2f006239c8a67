/*
 * Follows phrase changes from the chat panel's dialogs and menus through the test server's answers
 * into the phrase cache and the lists of both panels. Each case first arms what will be needed,
 * such as a canned answer, a menu pick or a dialog handler, and then clicks. It waits for the
 * effect in the event loop before comparing. The settings panel never starts a change here, so
 * what it shows proves that a change made in the chat panel has reached the other one, or that a
 * refused one has not.
 */
#include "PhrasePanelFixture.h"

#include "CustomComboBox.h"
#include "phrases/ShortcutPhraseDialog.h"

namespace
{
using web::json::value;

// The phrase uids of a list's group, in row order.
std::vector<wxString> RowsOf(GroupListBox* list, const wxString& groupUid)
{
    std::vector<wxString> uids;
    // Rows carrying another kind of client data, or none, are left out of the result instead of
    // ending the walk.
    for (long id = list->GetFirstItem(groupUid); id != GroupListBox::InvalidId; id = list->GetNextItem(groupUid, id))
        if (const auto* data = dynamic_cast<ShortcutPhraseClientData*>(list->GetItemData(id)))
            uids.push_back(data->GetUid());
    return uids;
}

bool Has(const std::vector<wxString>& uids, const char* uid)
{
    return std::find(uids.begin(), uids.end(), wxString(uid)) != uids.end();
}
} // namespace

// Both panels filled by a sync from the chat panel, as after the program's start.
class PhraseAnswersTest : public PhrasePanelFixture
{
protected:
    void SetUp() override
    {
        PhrasePanelFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the hosts would be built on a platform or sign-in that is not ready.
        if (HasFatalFailure())
            return;
        chat = Host(Chat);
        settings = Host(Settings);
        // The settings panel reads the phrases as soon as it is built. Waiting for its first group
        // keeps that read from overlapping the sync that follows.
        ASSERT_TRUE(PumpUntil([&] { return Shows(settings->GetPersonalView(), "常用语"); }));
        Sync(chat);
        ShowPersonalTab(chat);
    }

    // Opens the editor of that personal phrase from its menu and lets `edit` fill it.
    void EditPersonalPhrase(const char* groupUid, const char* phraseUid, std::function<void(ShortcutPhraseDialog*)> edit)
    {
        // Menu pick and dialog handler must be in place before the click at the end, which leads
        // to both.
        PickFromMenus(chat, ShortcutPhrasePanel::MENU_PERSONAL_EDIT_PHRASE);
        // The edit function is captured by value because the fixture keeps this handler after the
        // method has returned.
        OnModal([edit](wxDialog* dialog) {
            auto* editor = dynamic_cast<ShortcutPhraseDialog*>(dialog);
            ASSERT_TRUE(editor);
            edit(editor);
            dialog->EndModal(wxID_OK);
        });
        // Looking for the row also releases the right button over the list, but the fixture's
        // probe takes those events, so the armed menu pick waits for the real click below.
        const ListSpot row = Row(chat->m_personalList, groupUid, phraseUid);
        MouseAt(chat->m_personalList, wxEVT_RIGHT_UP, row.at);
    }

    static ShortcutPhraseData& Cache() { return MainUi::Instance()->GetShortcutPhraseData(); }

    ShortcutPhrasePanel* chat = nullptr;
    ShortcutPhrasePanel* settings = nullptr;
};

TEST_F(PhraseAnswersTest, APhraseForAGroupTheCacheLacksShowsUnderUngroupedInBothPanels)
{
    // The request goes out with an empty group, yet the answer names G-GONE. The phrase has to be
    // filed under the uid from the answer, and the group keeps that uid although its header reads
    // "未分组".
    value reply = value::object();
    reply["groupuid"] = value::string("G-GONE");
    reply["phraseuid"] = value::string("PH-50");
    reply["phrasecontent"] = value::string("新短语");
    reply["phraseremark"] = value::string("");
    // Serves a single request, so it has to be queued before the button sends one.
    platform->GetIMServer().AnswerOnce("im/phrase/addPhrase", CannedReply::Envelope(200, reply));
    OnModal([](wxDialog* dialog) {
        auto* editor = dynamic_cast<ShortcutPhraseDialog*>(dialog);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->GetTitle(), wxString::FromUTF8("新建快捷短语"));
        editor->SetContent(wxString::FromUTF8("新短语"));
        dialog->EndModal(wxID_OK);
    });
    PressButton(chat->m_newButton);

    ASSERT_TRUE(WaitForRequests("im/phrase/addPhrase", 1));
    const RecordedRequest add = Requests("im/phrase/addPhrase").front();
    EXPECT_EQ(add.Field("phraseContent"), "新短语");
    EXPECT_EQ(add.Field("phraseType"), "0");
    EXPECT_EQ(add.Field("groupuid"), "");
    // A recorded request only proves that the server was asked. The wait is on the settings panel,
    // which has to learn of the new phrase from the chat panel's request.
    ASSERT_TRUE(PumpUntil([&] { return Shows(settings->GetPersonalView(), "未分组"); }));
    for (ShortcutPhrasePanel* panel : {chat, settings})
    {
        EXPECT_TRUE(Shows(panel->GetPersonalView(), "未分组"));
        EXPECT_EQ(RowsOf(panel->m_personalList, "G-GONE"), std::vector<wxString>{"PH-50"});
    }
    EXPECT_EQ(CachedPhrases(ShortcutPhraseData::PERSONAL_GROUP, "G-GONE"), std::vector<wxString>{"PH-50"});
}

TEST_F(PhraseAnswersTest, EditsMoveAPhraseWithinItsSourceAndAcrossSourcesWithoutLeavingACopy)
{
    // Into another personal group: it leaves the old one and ends the new one.
    EditPersonalPhrase("G-1", "PH-1", [](ShortcutPhraseDialog* editor) {
        EXPECT_EQ(editor->GetGroupUid(), "G-1");
        editor->SelectTargetAndGroup("0", "G-2");
    });
    // Within one source the request names the new group in groupuid and the old one in
    // groupuiddelete, and leaves out handletypedelete.
    ASSERT_TRUE(WaitForRequests("im/phrase/updatePhrase", 1));
    const RecordedRequest move = Requests("im/phrase/updatePhrase").front();
    EXPECT_EQ(move.Field("groupuid"), "G-2");
    EXPECT_EQ(move.Field("groupuiddelete"), "G-1");
    EXPECT_EQ(move.Field("phraseuid"), "PH-1");
    EXPECT_FALSE(move.HasField("handletypedelete"));
    ASSERT_TRUE(PumpUntil([&] { return Has(RowsOf(settings->m_personalList, "G-2"), "PH-1"); }));
    for (ShortcutPhrasePanel* panel : {chat, settings})
    {
        EXPECT_EQ(RowsOf(panel->m_personalList, "G-2"), (std::vector<wxString>{"PH-3", "PH-1"}));
        EXPECT_FALSE(Has(RowsOf(panel->m_personalList, "G-1"), "PH-1"));
    }
    EXPECT_EQ(CachedPhrases(ShortcutPhraseData::PERSONAL_GROUP, "G-2"), (std::vector<wxString>{"PH-3", "PH-1"}));

    // From the personal to the team source.
    EditPersonalPhrase("G-1", "PH-2", [](ShortcutPhraseDialog* editor) {
        // The groups on offer depend on the target, so they are rebuilt for the team before G-3, a
        // team group, is selected.
        editor->m_targetChoice->SetSelection(1);
        editor->RefreshGroups();
        editor->SelectTargetAndGroup("1", "G-3");
    });
    // The server keeps the request of the first edit, so the count to wait for is 2 and the new
    // request is the last one.
    ASSERT_TRUE(WaitForRequests("im/phrase/updatePhrase", 2));
    EXPECT_EQ(Requests("im/phrase/updatePhrase").back().Field("phraseType"), "1");
    ASSERT_TRUE(PumpUntil([&] { return Has(RowsOf(settings->m_teamList, "G-3"), "PH-2"); }));
    for (ShortcutPhrasePanel* panel : {chat, settings})
    {
        EXPECT_EQ(RowsOf(panel->m_teamList, "G-3"), (std::vector<wxString>{"PH-4", "PH-2"}));
        // G-1 is empty by now because PH-1 left it in the first edit and PH-2 in this one.
        EXPECT_TRUE(RowsOf(panel->m_personalList, "G-1").empty());
    }
    EXPECT_TRUE(CachedPhrases(ShortcutPhraseData::PERSONAL_GROUP, "G-1").empty());
    EXPECT_EQ(CachedPhrases(ShortcutPhraseData::GROUP_GROUP, "G-3"), (std::vector<wxString>{"PH-4", "PH-2"}));
    // The server agrees: a new sync shows the same.
    Sync(chat);
    EXPECT_TRUE(RowsOf(chat->m_personalList, "G-1").empty());
    EXPECT_EQ(RowsOf(chat->m_teamList, "G-3"), (std::vector<wxString>{"PH-4", "PH-2"}));
}

TEST_F(PhraseAnswersTest, RefusedChangesAndAFailedSyncChangeNothing)
{
    // A failed delete: the asking panel says so, nothing else changes.
    platform->GetIMServer().AnswerOnce("im/phrase/deletePhrase", CannedReply::Envelope(500, value::null(), "失败"));
    PickFromMenus(chat, ShortcutPhrasePanel::MENU_PERSONAL_DELETE_PHRASE);
    OnModal([](wxDialog* dialog) { dialog->EndModal(wxID_OK); });
    // Taken before the click: the wait below ends once the count exceeds this number, so a later
    // reading could already include the awaited answer and wait for one that never comes.
    int answers = Count(Chat, UI_CMD_HTTP_ANSWER);
    MouseAt(chat->m_personalList, wxEVT_RIGHT_UP, Row(chat->m_personalList, "G-2", "PH-3").at);
    ASSERT_TRUE(WaitForAnswers(Chat, answers));
    // The failure text comes from a modal tip that the fixture's timer notices a little later than
    // the answer, hence a second wait.
    ASSERT_TRUE(PumpUntil([&] { return !tipTexts.empty(); }));
    // Exactly one tip means the phrase was deleted without a question first; the group delete
    // below does ask.
    ASSERT_EQ(tipTexts.size(), 1u);
    EXPECT_EQ(tipTexts[0].first, wxString::FromUTF8("编辑失败!"));
    // The tip's parent tells which panel spoke up: the one that asked for the delete.
    EXPECT_EQ(tipTexts[0].second, chat);
    for (ShortcutPhrasePanel* panel : {chat, settings})
        EXPECT_EQ(RowsOf(panel->m_personalList, "G-2"), std::vector<wxString>{"PH-3"});
    EXPECT_EQ(Count(Settings, UI_CMD_HTTP_ANSWER), 2);  // the two query answers only

    // A group delete the server answers with false: asked first, since the group has phrases.
    platform->GetIMServer().AnswerOnce("im/phrasegroup/deletePhraseGroup", CannedReply::Envelope(200, value::boolean(false)));
    // The envelope reports 200 here and only its content is false, so this takes another path than
    // the 500 above. The dialog handler set earlier still answers OK, which confirms the question.
    PickFromMenus(chat, ShortcutPhrasePanel::MENU_PERSONAL_DELETE_GROUP);
    answers = Count(Chat, UI_CMD_HTTP_ANSWER);
    MouseAt(chat->m_personalList, wxEVT_RIGHT_UP, Header(chat->m_personalList, wxString::FromUTF8("物流")).at);
    ASSERT_TRUE(WaitForAnswers(Chat, answers));
    // The tips add up over the whole case: one failure from the phrase delete and one question
    // from this group delete.
    EXPECT_EQ(tipTexts.size(), 2u);  // the question, no failure
    EXPECT_EQ(Requests("deletePhraseGroup").front().Field("groupuid"), "G-2");
    EXPECT_TRUE(Shows(chat->GetPersonalView(), "物流"));
    EXPECT_TRUE(Shows(settings->GetPersonalView(), "物流"));
    EXPECT_EQ(CachedPhrases(ShortcutPhraseData::PERSONAL_GROUP, "G-2"), std::vector<wxString>{"PH-3"});

    // A failed sync keeps the cache and its data flag.
    platform->GetIMServer().AnswerOnce("im/phrasegroup/findPhraseGroupAndPhrase",
                                       CannedReply::Envelope(500, value::null(), "忙"));
    Sync(chat);
    // Sync returns once the status button is enabled again, which must also happen after a
    // failure, or the wait before this line would not succeed.
    EXPECT_EQ(chat->m_statusText->GetLabelText(), wxString::FromUTF8("同步失败！"));
    EXPECT_TRUE(Cache().GetHasData());
    EXPECT_EQ(Cache().GetGroups(ShortcutPhraseData::PERSONAL_GROUP).size(), 2u);
    EXPECT_TRUE(Shows(chat->GetPersonalView(), "常用语"));
}
