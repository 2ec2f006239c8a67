/*
 * Drives the contact search through its owner, ChatContactSearch. A mode and a text lead to a
 * request to the IM server, onAnswer passes the reply to the owner, and the dialog then shows the
 * hits as a web page or a message. A click on a row comes back as a request for a new window whose
 * address names the hit, and the start button opens the chat with it. Replies and page loads
 * arrive later, so cases wait for them before checking.
 */
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include "Clicks.h"
#include "CustomComboBox.h"
#include "RoundedCornerButton.h"
#include "SignedInDialogTest.h"
#include "UserInfo.h"
#include "chat/window/ChatContactSearch.h"
#include "dialogs/SearchContactDialog.h"
#include "dialogs/WebPage.h"
#include "dialogs/WebViewLibrary.h"
#include "protocol/GuiMsgTypes.h"

namespace
{
const std::string ByNamePath = "im/user/buyerInfoByNickname";
const std::string ByOrderPath = "im/user/buyerInfoByOrderId";

// Built with the JSON library and not by joining text, so names with quotes or markup are escaped
// correctly.
std::string SearchHit(const std::string& jid, const std::string& nickname, bool hasOrder, int idType = 1)
{
    web::json::value hit = web::json::value::object();
    hit["userJid"] = web::json::value::string(jid);
    hit["userNickname"] = web::json::value::string(nickname);
    hit["userName"] = web::json::value::string("u");
    hit["userIdtype"] = web::json::value::number(idType);
    hit["hasOrder"] = web::json::value::boolean(hasOrder);
    return hit.serialize();
}

CannedReply SearchReply(const std::vector<std::string>& hits)
{
    std::string array = "[";
    // The comma goes before every hit but the first. With no hits the text is "[]", a successful
    // reply that found nobody.
    for (size_t i = 0; i < hits.size(); ++i)
        array += (i ? "," : "") + hits[i];
    return CannedReply::Envelope(200, web::json::value::parse(array + "]"));
}

// The contact search as the chat window owns it: module 1 passes the search answers on.
class SearchContactDialogTest : public SignedInDialogTest
{
protected:
    void SetUp() override
    {
        SignedInDialogTest::SetUp();
        search = std::make_unique<ChatContactSearch>(nullptr, chatWindow, &builder);
        // Only search answers are passed on; other messages of the signed-in session would mean
        // nothing to the search.
        onAnswer = [this](IMsg* answer) {
            if (answer->GetMsgType() == MSG_SEARCH_BUYER)
                search->OnAnswer(answer);
        };
        search->Show();
        dialog = search->GetDialog();
        // Bound after the dialog's own handler, so it runs first and passes the load on to it.
        dialog->m_results->Bind(WebViewLibrary::Loaded(), [this](wxWebViewEvent& event) {
            event.Skip();
            // The blank page the view starts with may finish loading after a search began.
            if (event.GetURL() != "about:blank")
                ++pageLoads;
        });
    }

    void TearDown() override
    {
        // Only the window is destroyed here. The owner is a member of the fixture and lives until
        // the fixture itself goes, after TearDown.
        if (search->GetDialog())
            search->GetDialog()->Destroy();
        SignedInDialogTest::TearDown();
    }

    void SelectMode(int mode)
    {
        // Setting a selection from code sends no event in wxWidgets, so the event a user's choice
        // would cause is built by hand below. The dialog learns of the new mode through it.
        dialog->m_mode->SetSelection(mode);
        wxCommandEvent chosen(wxEVT_COMBOBOX, dialog->m_mode->GetId());
        chosen.SetEventObject(dialog->m_mode);
        chosen.SetInt(mode);
        dialog->m_mode->ProcessWindowEvent(chosen);
    }

    // Types the text and presses "查找", then waits for the answer when one is due.
    void SearchFor(const wxString& text, bool answered = true)
    {
        // The parameter hides the fixture's counter of the same name, hence "this->". The count is
        // taken before the click, so the wait below is for the answer to this search and not for
        // an earlier one.
        const int before = this->answered[MSG_SEARCH_BUYER];
        // Only the load of the page this search shows runs the script its rows click through;
        // an earlier page's load does not.
        pageLoads = 0;
        // ChangeValue, unlike SetValue, sends no text event, so the click alone starts the search.
        dialog->m_searchField->ChangeValue(text);
        ClickButton(dialog->m_findButton);
        if (answered)
        {
            // A failure here returns from this helper only; the calling test goes on and reports
            // its own mismatches too.
            ASSERT_TRUE(WaitForAnswers(MSG_SEARCH_BUYER, before + 1));
        }
    }

    // Results come back as text whatever their type in the script, so a count is compared with "1"
    // and not with 1.
    wxString PageValue(const wxString& script)
    {
        wxString value;
        dialog->GetResultsPage()->RunScript(script, &value);
        // Blanks of names are kept as non-breaking spaces.
        value.Replace(wxString(wxUniChar(0xA0)), " ");
        return value;
    }

    // The page is shown and its script has run once its rows answer clicks: the rows come
    // with the page, the script only once the dialog saw the page loaded.
    void WaitForPage(size_t rows)
    {
        // The row count alone could be met by the page of an earlier search with as many hits;
        // pageLoads, set to 0 by SearchFor, rules that out.
        ASSERT_TRUE(PumpUntil([&] {
            return pageLoads > 0 &&
                   PageValue("document.querySelectorAll('.contact').length") == wxString::Format("%zu", rows);
        }));
    }

    void RequestWindow(const wxString& address)
    {
        // Sends the event a click in the page would cause, but with an address of the test's
        // choice, even one that no row would give. It is handled before the call returns, so the
        // selection can be checked at once.
        wxWebViewEvent request(WebViewLibrary::NewWindow(), dialog->m_results->GetId(), address, "");
        request.SetEventObject(dialog->m_results);
        dialog->m_results->HandleWindowEvent(request);
    }

    std::vector<wxString> HitJids() const
    {
        std::vector<wxString> jids;
        for (const std::shared_ptr<UserInfo>& hit : dialog->GetHits())
            jids.push_back(hit->GetUserJid());
        return jids;
    }

    wxString Message() const { return dialog->m_message->GetLabelText(); }

    std::unique_ptr<ChatContactSearch> search;
    SearchContactDialog* dialog = nullptr;
    int pageLoads = 0;
};
} // namespace

TEST_F(SearchContactDialogTest, AnEmptyOrBlankSearchSendsNothingAndSaysWhatIsMissing)
{
    struct Case
    {
        int mode;
        const char* text;
        const char* message;
    };
    // Blanks and tabs alone count as empty, and the message names what the chosen mode asks for.
    const Case cases[] = {
        {0, "", "请填写买家用户名/手机号/邮箱!"},
        {0, "   ", "请填写买家用户名/手机号/邮箱!"},
        {1, " \t ", "请填写订单号!"},
    };
    for (const Case& entry : cases)
    {
        SelectMode(entry.mode);
        SearchFor(wxString::FromUTF8(entry.text), false);
        EXPECT_EQ(Message(), wxString::FromUTF8(entry.message)) << entry.mode << "'" << entry.text << "'";
        EXPECT_FALSE(dialog->m_resultsPanel->IsShown());
    }
    // Gives anything still queued a chance to run, so a request sent late would be seen by the
    // checks below.
    wxTheApp->Yield(true);
    EXPECT_TRUE(RequestsTo(ByNamePath).empty());
    EXPECT_TRUE(RequestsTo(ByOrderPath).empty());
}

TEST_F(SearchContactDialogTest, EachModeAsksItsOwnWayAndPromptsForIt)
{
    EXPECT_EQ(dialog->m_searchField->GetDescriptiveText(), wxString::FromUTF8("请准确输入买家用户名/手机号/邮箱！"));
    // The blanks around the name must be gone from the request, as the check of its nickname field
    // shows.
    SearchFor(wxString::FromUTF8(" 老顾客 "));
    SelectMode(1);
    EXPECT_EQ(dialog->m_searchField->GetDescriptiveText(), wxString::FromUTF8("请准确输入订单号！"));
    SearchFor("O-20251201-001");

    const std::vector<RecordedRequest> byName = RequestsTo(ByNamePath);
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0].Field("sellerJid"), "demo@im.korvex.test");
    EXPECT_EQ(byName[0].Field("nickname"), "老顾客");
    const std::vector<RecordedRequest> byOrder = RequestsTo(ByOrderPath);
    ASSERT_EQ(byOrder.size(), 1u);
    EXPECT_EQ(byOrder[0].Field("sellerJid"), "demo@im.korvex.test");
    EXPECT_EQ(byOrder[0].Field("orderId"), "O-20251201-001");
    // No reply was queued for this search, so the hit is the one the test server gives by default.
    EXPECT_EQ(HitJids(), std::vector<wxString>{"buyer@im.korvex.test"});
}

TEST_F(SearchContactDialogTest, HitsWithAnOrderComeFirstAndTheFirstIsSelected)
{
    // The reply mixes hits with and without an order: A no, B yes, C no, D yes. The expected order
    // B, D, A, C also shows that each group keeps the order of the reply, so an unstable sort
    // would not do.
    platform.GetIMServer().AnswerOnce(
        ByNamePath, SearchReply({SearchHit("a@im.korvex.test", "A", false), SearchHit("b@im.korvex.test", "B", true),
                                 SearchHit("c@im.korvex.test", "C", false), SearchHit("d@im.korvex.test", "D", true)}));
    SearchFor("x");
    EXPECT_EQ(HitJids(), (std::vector<wxString>{"b@im.korvex.test", "d@im.korvex.test", "a@im.korvex.test",
                                                "c@im.korvex.test"}));
    EXPECT_EQ(dialog->GetSelectedJid(), "b@im.korvex.test");
    EXPECT_TRUE(dialog->m_resultsPanel->IsShown());
    // The template's slot for the scroll attribute is left empty for more than three hits, which
    // leaves the blank before the bracket.
    EXPECT_TRUE(dialog->GetShownPage().Contains("<body >")) << "four hits scroll";
    WaitForPage(4);
    // The row marked in the live page must agree with the selection the dialog holds.
    EXPECT_EQ(PageValue("document.querySelector('.contact.on').getAttribute('data-jid')"), "b@im.korvex.test");
}

TEST_F(SearchContactDialogTest, NamesAndJidsWithMarkupShowLiterally)
{
    // If this name reached the page as markup, the picture would fail to load and its handler
    // would set the title to "hit"; the last check looks for that.
    const std::string name = "<img src=x onerror=\"document.title='hit'\">";
    platform.GetIMServer().AnswerOnce(ByNamePath, SearchReply({SearchHit("o'neil@im.korvex.test", name, false)}));
    SearchFor("x");
    EXPECT_TRUE(dialog->GetShownPage().Contains("<body scroll='no'>"));
    WaitForPage(1);
    EXPECT_EQ(PageValue("document.querySelector('.contact .name').innerText"), wxString::FromUTF8(name.c_str()));
    EXPECT_EQ(PageValue("document.querySelector('.contact').getAttribute('data-jid')"), "o'neil@im.korvex.test");
    EXPECT_EQ(PageValue("document.querySelectorAll('img').length"), "1") << "only the avatar";
    EXPECT_NE(PageValue("document.title"), "hit");
}

TEST_F(SearchContactDialogTest, APickedHitStartsItsChatThroughTheOwner)
{
    platform.GetIMServer().AnswerOnce(
        ByNamePath, SearchReply({SearchHit("buyer@im.korvex.test", "A", true), SearchHit("buyer2@im.korvex.test", "B", false),
                                 SearchHit("buyer3@im.korvex.test", "C", false, 4)}));
    SearchFor("x");
    WaitForPage(3);
    EXPECT_EQ(PageValue("document.querySelectorAll('.contact')[2].querySelector('.avatar').getAttribute('src')"), "")
        << "id type 4 has no avatar";

    // A click in the page asks for a window whose address names the hit.
    PageValue("document.querySelectorAll('.contact')[1].click(); 'clicked'");
    // The click reaches the dialog through the event loop, so poll for its effect. The first hit
    // was selected before, so the change can only come from the click on the second row.
    ASSERT_TRUE(PumpUntil([this] { return dialog->GetSelectedJid() == "buyer2@im.korvex.test"; }));
    struct Case
    {
        const char* address;
        const char* selected;
    };
    // Whatever stands before the colon is ignored, and an address without one is taken whole. A
    // JID that is not among the hits clears the selection instead of keeping the old one. The last
    // row must stay last: it selects the contact the start button opens below.
    const Case cases[] = {
        {"x:buyer3@im.korvex.test", "buyer3@im.korvex.test"},
        {"buyer@im.korvex.test", "buyer@im.korvex.test"},
        {"contact:nobody@im.korvex.test", ""},
        {"contact:buyer2@im.korvex.test", "buyer2@im.korvex.test"},
    };
    for (const Case& entry : cases)
    {
        RequestWindow(entry.address);
        EXPECT_EQ(dialog->GetSelectedJid(), entry.selected) << entry.address;
    }

    ClickButton(dialog->m_startButton);
    EXPECT_EQ(opened, std::vector<wxString>{"buyer2@im.korvex.test"});
    EXPECT_FALSE(dialog->IsOpen()) << "the dialog closes";
    // An empty result means that no presence for this contact arrived within 20 seconds. Starting
    // a chat has to reach the XMPP server too, not only the owner.
    EXPECT_FALSE(platform.GetXmppServer()
                     .WaitForStanza("demo@im.korvex.test", "<presence*to=\"buyer2@im.korvex.test\"*", std::chrono::seconds(20))
                     .empty());
}

TEST_F(SearchContactDialogTest, ASelectionOfNoHitCannotStartAChat)
{
    SearchFor(wxString::FromUTF8("演示买家"));
    ASSERT_EQ(HitJids().size(), 1u);
    // Only the shown page may pick a hit: a request that came before it is not a choice.
    WaitForPage(1);
    // The only hit was selected until now. The unknown JID clears that, so the start button has
    // nothing valid to open and must refuse.
    RequestWindow("contact:someone-else@im.korvex.test");
    ClickButton(dialog->m_startButton);
    EXPECT_EQ(Message(), wxString::FromUTF8("无效的用户，请重新查找用户~"));
    EXPECT_FALSE(dialog->m_resultsPanel->IsShown());
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(opened.empty());
}

TEST_F(SearchContactDialogTest, NoHitsOrAFailureSayNobodyWasFound)
{
    struct Case
    {
        int mode;
        CannedReply reply;
        const char* message;
    };
    // A successful but empty reply and a server error end in the same way for the user, with the
    // wording of the mode in use.
    const std::vector<Case> cases = {
        {0, SearchReply({}), "没有找到用户，请确认买家用户名/手机号/邮箱输入正确~"},
        {1, CannedReply::Envelope(500, web::json::value::null(), "down"), "没有找到用户，请准确输入订单号~"},
    };
    for (const Case& entry : cases)
    {
        SelectMode(entry.mode);
        // Each mode asks a different path, so the reply must be queued on the path this mode will
        // use, and before the search starts.
        platform.GetIMServer().AnswerOnce(entry.mode == 0 ? ByNamePath : ByOrderPath, entry.reply);
        SearchFor("x");
        EXPECT_EQ(Message(), wxString::FromUTF8(entry.message)) << entry.mode;
        EXPECT_FALSE(dialog->m_resultsPanel->IsShown());
        EXPECT_TRUE(dialog->GetHits().empty());
    }
}

TEST_F(SearchContactDialogTest, ClosingHidesAndResetsAndAnAnswerWhileHiddenIsDropped)
{
    auto answer = std::make_shared<ReplyGate>();
    // The gate keeps the reply back so that the dialog is closed between the request and its
    // answer.
    platform.GetIMServer().AnswerOnce(ByNamePath, SearchReply({SearchHit("buyer@im.korvex.test", "A", true)}).HeldBy(answer));
    // No waiting here: the answer cannot come before the gate opens, so a wait would only run out.
    SearchFor("x", false);
    ClickButton(dialog->m_closeButton);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->m_searchField->GetValue(), wxString());
    answer->Open();
    // Waiting until the answer was handled makes the next checks mean something: the hits are
    // empty because the answer was dropped, not because it was still on its way.
    ASSERT_TRUE(WaitForAnswers(MSG_SEARCH_BUYER, 1));
    EXPECT_TRUE(dialog->GetHits().empty());
    EXPECT_FALSE(dialog->m_resultsPanel->IsShown());

    // The same dialog comes back for the next request.
    search->Show();
    // The same pointer shows that closing only hides the dialog, so its state must be reset on
    // close and not left to a new object.
    EXPECT_EQ(search->GetDialog(), dialog);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(dialog->IsShown());
}
