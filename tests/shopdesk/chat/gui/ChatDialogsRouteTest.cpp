/*
 * Follows two dialogs of the chat window from the user's click to the server's answer and back.
 * The requests are built with the window as their owner, so an answer arrives at the window first
 * and is handed on to the dialog that waits for it. Answers come in asynchronously, which is why
 * each click is followed by pumping events until the dialog changes. The contact search goes on to
 * open a conversation, while the feedback form is sent twice, first to a refusal and then to
 * success.
 */
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ChatWindowFixture.h"
#include "Clicks.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "bus/ChatCommand.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/SearchContactDialog.h"
#include "dialogs/SuggestionDialog.h"

namespace
{
// Walks all top-level windows, hidden ones included, so a second dialog is found even if it is not
// on screen.
std::vector<SearchContactDialog*> SearchDialogs()
{
    std::vector<SearchContactDialog*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<SearchContactDialog*>(window))
            found.push_back(dialog);
    return found;
}

// The chat window's own dialogs: what it opens on request and the answers it hands them.
class ChatDialogsRouteTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    }
};
} // namespace

TEST_F(ChatDialogsRouteTest, TheContactSearchIsMadeOnceAndGetsItsAnswersThroughTheWindow)
{
    LogIn();
    for (int request = 0; request < 2; ++request)
    {
        chat->ShowContactSearch();
    }
    const std::vector<SearchContactDialog*> dialogs = SearchDialogs();
    ASSERT_EQ(dialogs.size(), 1u) << "one dialog, shown again";
    SearchContactDialog* search = dialogs.front();
    EXPECT_TRUE(search->IsOpen());

    search->m_searchField->ChangeValue(wxString::FromUTF8("老顾客"));
    ClickButton(search->m_findButton);
    ASSERT_TRUE(PumpUntil([&] { return !search->GetHits().empty(); }, std::chrono::seconds(20)));
    // The only hit is selected by itself, so the start button works without a click in the list.
    EXPECT_EQ(search->GetSelectedJid(), BuyerTwo);

    ClickButton(search->m_startButton);
    EXPECT_FALSE(search->IsOpen());
    EXPECT_NE(UserManager::Instance()->GetUser(BuyerTwo), nullptr) << "the window added the buyer";
    // The conversation opened; the command is none of a panel's, so only the header and the
    // column see it after the window.
    EXPECT_NE(chat->Conversations().PanelOf(BuyerTwo), nullptr);
    EXPECT_EQ(TrailOf(CHAT_CMD_OPEN), (Trail{"avatar 41", "navigation 41"}));
}

TEST_F(ChatDialogsRouteTest, TheFeedbackAnswerReachesTheFormThatSentIt)
{
    LogIn();
    // The refusal holds for one request only; the second submit below gets the server's normal
    // answer.
    platform.GetIMServer().AnswerOnce("im/suggest/insertSuggestion",
                                      CannedReply::Envelope(500, web::json::value::null(), "busy"));
    // Declared before the form, so it is destroyed after it and the form's pointer to it stays
    // valid throughout.
    HttpTranscationDelegate builder;
    builder.SetOwner(chat);
    SuggestionDialog form(nullptr);
    form.SetRequestBuilder(&builder);
    form.Show();
    form.m_suggestion->AddText(wxString::FromUTF8("希望支持批量发货"));
    form.m_contact->ChangeValue("13800000000");
    ClickButton(form.m_submitButton);
    // The button is off while an answer is pending, so its coming back on is the sign that the
    // refusal reached the form.
    ASSERT_FALSE(form.m_submitButton->IsEnabled());
    EXPECT_TRUE(PumpUntil([&] { return form.m_submitButton->IsEnabled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(form.m_errorText->GetLabelText(), wxString::FromUTF8("暂时无法保存您提交的“功能建议”，请稍后重试！"));

    ClickButton(form.m_submitButton);
    EXPECT_TRUE(PumpUntil([&] { return !form.IsShown(); }, std::chrono::seconds(20))) << "a saved suggestion ends the form";
    EXPECT_EQ(form.GetReturnCode(), wxID_OK);
}
