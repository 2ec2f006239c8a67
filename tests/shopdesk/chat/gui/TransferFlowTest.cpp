// Handing a buyer between colleagues, the chat window's side: answering a colleague's offer
// and completing an offer of ours, with the test platform playing the colleague.
#include <algorithm>
#include <map>
#include <string>

#include <wx/webview.h>

#include "ChatWindowFixture.h"
#include "Clicks.h"
#include "MessageEditCtrl.h"
#include "RoundedCornerButton.h"
#include "XmppPlatformNamespaces.h"
#include "delegates/HttpTranscationDelegate.h"
#include "dialogs/UserInputTitleNoModelDialog.h"
#include "dialogs/WebPage.h"

namespace
{
using namespace std::chrono_literals;

// A buyer that SetUp does not make known, so the take-over starts from nothing but the jid and
// name in the offer.
const char* const Walkin = "walkin@im.korvex.test";
// A genuine colleague who is never offered a buyer, so an acceptance from here must be ignored.
const char* const OtherColleague = "xiaomei@im.korvex.test";

// A chat message the merchant sent, as the platform received it.
struct SentChat
{
    std::string to;
    std::string subject;
    std::string subjectValue;
    std::string body;
    std::map<std::string, std::string> extensions;

    // A missing key reads as an empty string. A test that must tell missing from empty looks at
    // the map itself.
    std::string Extension(const std::string& key) const
    {
        const auto found = extensions.find(key);
        return found == extensions.end() ? std::string() : found->second;
    }
};

// Flattens the stanza: the children of the extension element become key and text pairs, whatever
// their order.
SentChat ReadSent(const std::string& stanza)
{
    SentChat sent;
    // AwaitSent passes an empty string when nothing came in time. The blank result then fails the
    // caller's comparisons instead of the parser.
    if (stanza.empty())
        return sent;
    const XmlElement message = ParseStanza(stanza);
    sent.to = message.GetAttr("to");
    for (const XmlElement& child : message.GetChildren())
    {
        if (child.GetName() == "subject")
        {
            sent.subject = child.GetText();
            sent.subjectValue = child.GetAttr("value");
        }
        else if (child.GetName() == "body")
            sent.body = child.GetText();
        else if (child.GetName() == "extension")
            for (const XmlElement& extension : child.GetChildren())
                sent.extensions[extension.GetName()] = extension.GetText();
    }
    return sent;
}

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// The transfer answer dialog on the screen, if any.
UserInputTitleNoModelDialog* ShownAnswerDialog()
{
    // wxWidgets can keep a closed window in this list until it is really destroyed, so hidden
    // dialogs are passed over.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<UserInputTitleNoModelDialog*>(window); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

// The modeless message boxes on the screen, by what their page shows.
std::vector<wxString> ShownTipTexts()
{
    // Runs the event loop while it reads, up to 20 seconds for each box. A box whose page stays
    // empty is left out, so the size of the result counts loaded pages and not just windows.
    std::vector<wxString> texts;
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* tip = dynamic_cast<UserTipDialog*>(window);
        if (!tip || !tip->IsShown() || !tip->GetMessagePage())
            continue;
        wxString text;
        // The page loads on its own time. Until it has a body the script gives an empty string,
        // which keeps the loop turning.
        if (PumpUntil([&] {
                return tip->GetMessagePage()->RunScript("document.body ? document.body.innerText : ''", &text) &&
                       !text.empty();
            }, 20s))
            texts.push_back(text);
    }
    return texts;
}

// How far the lines of a box's page stand from its middle: "<lines> <worst offset>", each line
// measured from its first glyph to its last, however many pieces of text it is made of.
const char* const LineOffsetsScript =
    "(function () {"
    "  var width = document.documentElement.clientWidth, rows = {}, lines = 0, worst = 0;"
    "  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
    "  while (walker.nextNode()) {"
    "    if (!walker.currentNode.textContent.trim()) continue;"
    "    var range = document.createRange();"
    "    range.selectNodeContents(walker.currentNode);"
    "    var rects = range.getClientRects();"
    "    for (var i = 0; i < rects.length; ++i) {"
    "      var key = Math.round(rects[i].bottom);"
    "      var row = rows[key] || (rows[key] = {left: rects[i].left, right: rects[i].right});"
    "      row.left = Math.min(row.left, rects[i].left);"
    "      row.right = Math.max(row.right, rects[i].right);"
    "    }"
    "  }"
    "  for (var k in rows) {"
    "    lines += 1;"
    "    worst = Math.max(worst, Math.abs(rows[k].left - (width - rows[k].right)));"
    "  }"
    "  return lines + ' ' + Math.round(worst);"
    "})()";
}

// The tests push XMPP messages as a colleague or buyer, let the event loop run, and then compare
// three records: the stanzas and HTTP requests the platform received, and the fixture's trail of
// panel events. Where nothing should happen, a later message with a visible effect is pushed as a
// marker, since messages are handled in order.
class TransferFlowTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
        // An offer is judged by who sends it, so both colleagues must be recognised as such before
        // a test pushes the first message.
        ASSERT_TRUE(WaitForIdType(Colleague, 3));
        ASSERT_TRUE(WaitForIdType(OtherColleague, 3));
        Know(Buyer);
        Know(BuyerTwo);
        chat->Show();
    }

    // The server's registrations of offers that reached a buyer's panel.
    long Registrations() const
    {
        // Counts entries such as "panel <jid> transfer registered" over the whole test and for all
        // buyers, so callers compare with a running total.
        return std::count_if(trail.begin(), trail.end(),
                             [](const wxString& entry) { return entry.EndsWith(" transfer registered"); });
    }

    // A transfer message from `from` as the platform delivers it.
    void PushShift(const std::string& from, const std::string& subject, const std::string& value,
                   const std::string& body, const std::map<std::string, std::string>& extensions = {})
    {
        // Value, subject and body go into the XML as they are. A caller that wants markup
        // characters in them writes them escaped, as in "&lt;i&gt;".
        std::string extra = "<subject value='" + value + "'>" + subject + "</subject>";
        if (!extensions.empty())
        {
            extra += "<extension xmlns='" + CoreXmpp::XmppPlatformNamespaces::Extension() + "'>";
            for (const auto& [key, text] : extensions)
                extra += "<" + key + ">" + text + "</" + key + ">";
            extra += "</extension>";
        }
        // Each message gets its own id, shift-1, shift-2 and so on, so an answer pushed twice
        // arrives as two messages and is not just one id repeated.
        Push(Chat("shift-" + std::to_string(++pushed_), from, body, extra));
    }

    // The first chat message with this subject the merchant sent; the loop runs meanwhile.
    SentChat AwaitSent(const std::string& subject)
    {
        std::string found;
        PumpUntil([&] {
            // The whole record is searched again on each turn. The subject is matched together
            // with its closing tag, and the first hit is kept even if later stanzas match too.
            for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
                if (found.empty() && stanza.find(">" + subject + "</subject>") != std::string::npos)
                    found = stanza;
            return !found.empty();
        }, 20s);
        return ReadSent(found);
    }

    // Looks at what has arrived by now and does not wait. A count of 0 proves something only after
    // another sign that the message in question was handled.
    int SentCount(const std::string& subject)
    {
        int count = 0;
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            count += stanza.find(">" + subject + "</subject>") != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<RecordedRequest> Requests(const std::string& path)
    {
        return platform.GetIMServer().GetRequestsTo("*" + path + "*");
    }

    // The buyer's presence as the registry holds it.
    static void SetShow(const char* jid, int show)
    {
        // The user is used without a null check, so the jid must already be in the registry, as
        // Buyer and BuyerTwo are after SetUp.
        UserManager::Instance()->GetUser(jid)->SetXmppShow(show);
    }

private:
    int pushed_ = 0;
};

TEST_F(TransferFlowTest, AutomaticAcceptanceAnswersColleaguesOnly)
{
    // With this setting at "0" a colleague's offer is accepted without the answer dialog.
    UserSettings::Instance()->SetSetting("isAskAbout", "0");
    // A buyer's offer comes first: had it been taken, its take-over would be the first request.
    PushShift(Buyer, "requestShift", std::string(Walkin) + ",walkin", "take me", {{"serveType", "9"}});
    PushShift(Colleague, "requestShift", std::string(Walkin) + ",walkin", "please", {{"serveType", "2"}, {"shiftgroupid", "7"}});

    const SentChat answer = AwaitSent("responseShiftYes");
    EXPECT_EQ(answer.to, Colleague);
    EXPECT_EQ(answer.subjectValue, Walkin);
    // Nobody typed a note, so the answer carries an empty body, while the extensions of the offer
    // come back unchanged.
    EXPECT_EQ(answer.body, "");
    EXPECT_EQ(answer.Extension("serveType"), "2");
    EXPECT_EQ(answer.Extension("shiftgroupid"), "7");

    const std::vector<RecordedRequest> takes = Requests("im/shift/takeShift");
    // Exactly one request, and it names the colleague as the old server: the buyer's offer, pushed
    // earlier, caused none.
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0].Field("serverJid"), Seller);
    EXPECT_EQ(takes[0].Field("oldServerJid"), Colleague);
    EXPECT_EQ(takes[0].Field("servedJid"), Walkin);
    EXPECT_EQ(takes[0].Field("status"), "1");
    EXPECT_TRUE(platform.IsServing(Seller, Walkin));
    EXPECT_EQ(ShownAnswerDialog(), nullptr);
}

TEST_F(TransferFlowTest, TheAnswerDialogShowsNamesAsTextAndItsButtonDecidesTheTakeOver)
{
    struct Case
    {
        const char* name;
        bool accept;
        const char* status;
        const char* subject;
        bool serving;
    };
    // A refusal is reported to the platform as well, with status "0", but it leaves the buyer with
    // the colleague.
    const Case cases[] = {
        {"accepted", true, "1", "responseShiftYes", true},
        {"refused", false, "0", "responseShiftNo", false},
    };
    int offers = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case has its own buyer, walkin1 and then walkin2. With a shared one, the first
        // acceptance would make the refused buyer look served.
        const std::string buyer = "walkin" + std::to_string(++offers) + "@im.korvex.test";
        // The escapes are undone when the stanza is parsed, so the dialog receives the name as
        // <i>x</i>. If its page took that as markup, the visible text would be a bare x and the
        // search below would fail.
        PushShift(Colleague, "requestShift", buyer + ",&lt;i&gt;x&lt;/i&gt;", "a &amp; b", {{"serveType", "2"}, {"shiftgroupid", "7"}});
        ASSERT_TRUE(PumpUntil([] { return ShownAnswerDialog() != nullptr; }, 20s));
        UserInputTitleNoModelDialog* dialog = ShownAnswerDialog();
        wxString page;
        ASSERT_TRUE(PumpUntil([&] {
            return dialog->GetPromptPage()->RunScript("document.body ? document.body.innerText : ''", &page) &&
                   !page.empty();
        }, 20s));
        // Blanks of the note are kept as non-breaking spaces.
        page.Replace(wxString(wxUniChar(0xA0)), " ");
        EXPECT_NE(page.Find("<i>x</i>"), wxNOT_FOUND) << page;
        EXPECT_NE(page.Find("a & b"), wxNOT_FOUND) << page;
        EXPECT_EQ(dialog->m_okButton->GetLabelText(), wxString::FromUTF8("接受"));
        EXPECT_EQ(dialog->m_cancelButton->GetLabelText(), wxString::FromUTF8("拒绝"));

        // The line break typed here must reach the colleague as a blank, so the note stays on one
        // line.
        dialog->m_editor->AddText(wxString::FromUTF8("正在忙\n稍后"));
        ClickButton(c.accept ? static_cast<wxWindow*>(dialog->m_okButton) : dialog->m_cancelButton);

        // The two cases wait for different subjects, so the answer of the first cannot be taken
        // for that of the second.
        const SentChat answer = AwaitSent(c.subject);
        EXPECT_EQ(answer.to, Colleague);
        EXPECT_EQ(answer.subjectValue, buyer);
        EXPECT_EQ(answer.body, Utf8(wxString::FromUTF8("正在忙 稍后")));
        // Only an acceptance hands back the offer's extensions. The map is asked directly because
        // Extension() cannot tell a missing key from an empty one.
        EXPECT_EQ(answer.extensions.count("serveType"), c.accept ? 1u : 0u);
        const std::vector<RecordedRequest> takes = Requests("im/shift/takeShift");
        // One request for each offer so far, refusals included, so the last one belongs to this
        // case.
        ASSERT_EQ(takes.size(), static_cast<size_t>(offers));
        EXPECT_EQ(takes.back().Field("status"), c.status);
        EXPECT_EQ(platform.IsServing(Seller, buyer), c.serving);
        // The next case takes the first answer dialog it finds on the screen, so this one has to
        // be gone before the loop goes on.
        EXPECT_TRUE(PumpUntil([] { return ShownAnswerDialog() == nullptr; }, 20s));
    }
}

TEST_F(TransferFlowTest, AnOfferAnsweredOnAnotherTerminalSendsNoAnswer)
{
    UserSettings::Instance()->SetSetting("isAskAbout", "0");
    web::json::value reply = web::json::value::object();
    // The request itself succeeds with 200. It is the status 0 inside the reply that says the
    // offer was dealt with elsewhere.
    reply["status"] = web::json::value::number(0);
    platform.GetIMServer().AnswerOnce("im/shift/takeShift", CannedReply::Envelope(200, reply));
    PushShift(Colleague, "requestShift", std::string(Walkin) + ",walkin", "please");
    std::vector<wxString> tips;
    // The message box marks the point where the reply has been handled. Only then does the missing
    // answer below mean anything.
    ASSERT_TRUE(PumpUntil([&] { return !(tips = ShownTipTexts()).empty(); }, 20s));
    EXPECT_NE(tips.front().Find(wxString::FromUTF8("转接请求已在其它终端处理")), wxNOT_FOUND);
    EXPECT_EQ(SentCount("responseShiftYes"), 0);
}

TEST_F(TransferFlowTest, OnlyTheColleagueOfferedTheBuyerCompletesTheHandOverAndOnlyOnce)
{
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
    // With presence 5 the hand-over goes through, while AnAbsentBuyerIsNotHandedOver sets 3 and is
    // stopped by a modal box.
    SetShow(Buyer, 5);
    SetShow(BuyerTwo, 4);
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    // Every registration reaches the panel of its buyer once.
    long registered = 0;
    for (const char* buyer : {Buyer, BuyerTwo})
    {
        // An acceptance counts only against an offer registered in the buyer's panel, so each
        // registration is awaited before any answer is pushed.
        requests.PutShift(Seller, buyer, Colleague, "12001", wxString::FromUTF8("请跟进 订单"), "2", "7");
        ++registered;
        ASSERT_TRUE(PumpUntil([&] { return Registrations() == registered; }, 20s));
    }

    // Nobody offered the buyer to this colleague, and the buyer itself cannot answer.
    PushShift(OtherColleague, "responseShiftYes", Buyer, "ok", {{"serveType", "5"}});
    PushShift(Buyer, "responseShiftYes", Buyer, "ok");
    // The serveType values tell the sources apart: the offer was made with 2, the wrong colleague
    // answered with 5, and this answer says 3. The 3 found in the hand-over below therefore comes
    // from the right acceptance.
    PushShift(Colleague, "responseShiftYes", Buyer, "好的", {{"serveType", "3"}, {"shiftgroupid", "7"}});
    const SentChat handOver = AwaitSent("shiftKf");
    EXPECT_EQ(handOver.to, Buyer);
    // The buyer reads the colleague's display name, not the login name "helper".
    EXPECT_EQ(handOver.body, Utf8(wxString::FromUTF8("您好，已为您转接至 小助手")));
    EXPECT_EQ(handOver.Extension("newnickname"), Utf8(wxString::FromUTF8("小助手")));
    EXPECT_EQ(handOver.Extension("newjid"), Colleague);
    EXPECT_EQ(handOver.Extension("serveType"), "3");
    // Completing the hand-over takes the buyer's row out of the list, while the refused buyer
    // keeps its row to the end of the test.
    ASSERT_TRUE(PumpUntil([&] { return RowOf(Buyer) < 0; }, 20s));

    // The same answer again changes nothing; the refusal of the second buyer, handled after
    // it, shows the answer was read and ignored.
    PushShift(Colleague, "responseShiftYes", Buyer, "好的", {{"serveType", "3"}});
    PushShift(Colleague, "responseShiftNo", BuyerTwo, "&lt;b&gt;没空&lt;/b&gt;");
    std::vector<wxString> tips;
    ASSERT_TRUE(PumpUntil([&] {
        tips = ShownTipTexts();
        // Finding the tag as visible text picks out the refusal's box and also shows that the
        // colleague's note was not taken as markup.
        return std::any_of(tips.begin(), tips.end(), [](const wxString& t) { return t.Contains("<b>"); });
    }, 20s));
    // Still one hand-over after two acceptances: the first used up the offer.
    EXPECT_EQ(SentCount("shiftKf"), 1);
    EXPECT_GE(RowOf(BuyerTwo), 0);
}

TEST_F(TransferFlowTest, AnAbsentBuyerIsNotHandedOver)
{
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    SetShow(Buyer, 3);
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    requests.PutShift(Seller, Buyer, Colleague, "12000", "", "2", "7");
    // Compares the complete entry, so only a registration in this buyer's panel ends the wait.
    ASSERT_TRUE(PumpUntil([&] { return std::count(trail.begin(), trail.end(), "panel " + wxString(Buyer) + " transfer registered") == 1; }, 20s));
    // The answer is queued before the push because the modal box opens while the loop below is
    // running, where the test could no longer step in.
    AnswerNextModal(wxID_OK);
    PushShift(Colleague, "responseShiftYes", Buyer, "ok");
    ASSERT_TRUE(PumpUntil([&] { return modalsAnswered == 1; }, 20s));
    // The box has been answered by now, so the acceptance was handled, and the buyer stays in the
    // list without a hand-over message.
    EXPECT_EQ(SentCount("shiftKf"), 0);
    EXPECT_GE(RowOf(Buyer), 0);
}

TEST_F(TransferFlowTest, AnOfferOfAnEndedSessionIsNotCompletedByALateAcceptance)
{
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    SetShow(Buyer, 5);
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    requests.PutShift(Seller, Buyer, Colleague, "12001", "", "2", "7");
    ASSERT_TRUE(PumpUntil([&] { return Registrations() == 1; }, 20s));

    // The logout must drop the offer registered above, although the same HTTP delegate and chat
    // window go on into the next session.
    UiParam loggedOut({UI_CHAT_WINDOW, UI_CMD_LOGGED_OUT});
    ui->Dispatch(&loggedOut);
    // The next session serves the buyer again and offers another buyer to the same colleague.
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
    chat->Show();
    requests.PutShift(Seller, BuyerTwo, Colleague, "12002", "", "2", "7");
    // The total includes the registration made before the logout, hence 2.
    ASSERT_TRUE(PumpUntil([&] { return Registrations() == 2; }, 20s));

    // Same colleague and same buyer as in the old offer. Only the end of the session makes this
    // acceptance void.
    PushShift(Colleague, "responseShiftYes", Buyer, "ok", {{"serveType", "3"}});
    PushShift(Colleague, "responseShiftNo", BuyerTwo, "late");
    // The refusal of the current offer shows that the old acceptance was read before it.
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<wxString> tips = ShownTipTexts();
        return std::any_of(tips.begin(), tips.end(), [](const wxString& t) { return t.Contains("late"); });
    }, 20s));
    // The refusal has been shown by now, so the acceptance pushed before it was read and sent no
    // hand-over.
    EXPECT_EQ(SentCount("shiftKf"), 0);
    EXPECT_GE(RowOf(Buyer), 0);
}

// The outcomes of an offer set their lines in the middle of their boxes, as the other boxes do:
// the acceptance with the colleague's note, and the refusal, whose first line is made of three
// pieces of text in two colours.
TEST_F(TransferFlowTest, TheOutcomesOfAnOfferStandInTheMiddleOfTheirBoxes)
{
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, false));
    SetShow(Buyer, 5);
    SetShow(BuyerTwo, 5);
    HttpTranscationDelegate requests;
    requests.SetOwner(chat);
    long registered = 0;
    for (const char* buyer : {Buyer, BuyerTwo})
    {
        requests.PutShift(Seller, buyer, Colleague, "12001", "", "2", "7");
        ++registered;
        ASSERT_TRUE(PumpUntil([&] { return Registrations() == registered; }, 20s));
    }
    PushShift(Colleague, "responseShiftYes", Buyer, "好的，我来跟进", {{"serveType", "3"}});
    PushShift(Colleague, "responseShiftNo", BuyerTwo, "没空");
    // Only boxes with a loaded page are counted, so at 2 both pages are ready for the measuring
    // script.
    ASSERT_TRUE(PumpUntil([&] { return ShownTipTexts().size() == 2; }, 20s));
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* tip = dynamic_cast<UserTipDialog*>(window);
        if (!tip || !tip->IsShown())
            continue;
        wxString offsets;
        // The offset is the difference between the left and right margins of a line. In a page 300
        // wide, a line from 40 to 260 gives |40 - (300 - 260)| = 0, and one from 44 to 260 gives
        // 4.
        ASSERT_TRUE(tip->GetMessagePage()->RunScript(LineOffsetsScript, &offsets));
        long lines = 0;
        long worst = 0;
        // The script answers with two numbers, as in "2 0": the lines found and the worst offset
        // among them.
        ASSERT_TRUE(offsets.BeforeFirst(' ').ToLong(&lines) && offsets.AfterFirst(' ').ToLong(&worst)) << offsets;
        wxString text;
        tip->GetMessagePage()->RunScript("document.body.innerText", &text);
        // Pieces of text whose bottom edges round to the same pixel count as one line, so the
        // refusal's three-piece first line and the note make 2.
        EXPECT_EQ(lines, 2) << text;
        EXPECT_LE(worst, 2) << "pixels from the middle: " << text;
    }
}
