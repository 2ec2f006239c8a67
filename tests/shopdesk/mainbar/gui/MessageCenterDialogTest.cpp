/*
 * Tests the message centre window with a real web view that loads its page from local test
 * servers. The page talks to the centre through its title, with signals that start with
 * "ImProtocol:", and the centre answers by calling the page's init with jid, token and "1", or by
 * hiding or logging out on a token error. Cases prepare the server's answer first, then create the
 * centre over the bus, since the create starts the load. Results are read from the page, the
 * requests the servers noted, the bus log and the login state.
 */
#include "NoticeModulesTest.h"
#include "bus/MessageCenterCommand.h"

#include <wx/bmpbuttn.h>

using namespace std::chrono_literals;

class MessageCenterDialogTest : public NoticeModulesTest
{
protected:
    // The centre hands the session's token to its page, so each case begins logged in. The log is
    // emptied last to drop what the login itself sent.
    void SetUp() override
    {
        NoticeModulesTest::SetUp();
        LogIn();
        log.updates.clear();
    }

    // Runs in the page of the centre that exists at the time of the call, so a centre must have
    // been created before.
    wxString CentreValue(const wxString& script) { return PageValue(Centre()->GetPage(), script); }

    void WaitForTitle(const wxString& start)
    {
        // Only the start is compared, as a signal can carry more text after its name.
        ASSERT_TRUE(PumpUntil([&] { return CentreValue("document.title").StartsWith(start); }, 20s)) << start;
    }
};

TEST_F(MessageCenterDialogTest, TheCentreShowsTheNoticePageGivenJidTokenAndOne)
{
    ASSERT_TRUE(Send({UI_MESSAGE_CENTER, UI_CMD_CREATE}));
    ASSERT_NE(Centre(), nullptr);
    EXPECT_TRUE(Centre()->IsShown());
    EXPECT_EQ(Centre()->GetTitle(), wxString::FromUTF8("消息中心"));
    EXPECT_EQ(Centre()->GetSize(), wxSize(513, 530));
    // These are the arguments the page's init received, as the page reported them to the server in
    // its msg-init request.
    EXPECT_EQ(InitArguments("msg-init"), Arguments({Jid(), Token(), "1"}));
    WaitForTitle("ImProtocol:MsgCenterSuccess");
    EXPECT_TRUE(Centre()->GetWebView()->IsShown());
    EXPECT_FALSE(Centre()->GetFailureLabel()->IsShown());
    ASSERT_TRUE(PumpUntil([&] { return CentreValue("document.cookie") == "OnMessageCenterViewLoaded"; }, 20s));
    EXPECT_EQ(RequestCount("msg-init"), 1u);

    // The bar's button sends create then show: a shown centre is only raised.
    EXPECT_FALSE(Send({UI_MESSAGE_CENTER, UI_CMD_CREATE}));
    // The create before this was refused because the centre exists, and this show finds it
    // visible, so the load count stays at 1.
    ASSERT_TRUE(Send(MESSAGE_CENTRE_CMD_SHOW));
    EXPECT_EQ(Centre()->GetLoadCount(), 1);
    EXPECT_EQ(RequestCount("msg.html"), 1u);
    // Hidden and shown again, it loads afresh.
    Centre()->Hide();
    ASSERT_TRUE(Send(MESSAGE_CENTRE_CMD_SHOW));
    EXPECT_TRUE(Centre()->IsShown());
    EXPECT_EQ(Centre()->GetLoadCount(), 2);
    // The load count rises at once, but the second init comes only when the page has loaded again,
    // so the request has to be waited for.
    ASSERT_TRUE(PumpUntil([&] { return RequestCount("msg-init") == 2; }, 20s));
    EXPECT_EQ(RequestCount("msg.html"), 2u);
}

// The caption's "×" and the desktop's close request (Alt+F4) end the centre alike.
TEST_F(MessageCenterDialogTest, ACloseReleasesTheBarsButtonAndUnregisters)
{
    for (bool fromDesktop : {false, true})
    {
        ASSERT_TRUE(Send({UI_MESSAGE_CENTER, UI_CMD_CREATE}));
        MessageCenterDialog* centre = Centre();
        ASSERT_NE(centre, nullptr);
        // Outlives the centre and turns null when it is deleted, which the raw pointer could not
        // show.
        const wxWeakRef<MessageCenterDialog> watched(centre);
        wxBitmapButton* closeButton = nullptr;
        for (wxWindow* child : centre->GetChildren())
            if (auto* button = dynamic_cast<wxBitmapButton*>(child))
                closeButton = button;  // the caption's only button
        ASSERT_NE(closeButton, nullptr);
        log.updates.clear();
        if (fromDesktop)
        {
            // Sends the same kind of close event as the desktop does; the qualified name picks the
            // wxWidgets Close.
            centre->wxWindow::Close(false);
        }
        else
        {
            // The click is built by hand and handed to the button directly, so neither the pointer
            // nor the window's place on screen matters.
            wxCommandEvent click(wxEVT_BUTTON, closeButton->GetId());
            click.SetEventObject(closeButton);
            closeButton->ProcessWindowEvent(click);
        }
        // The module must be gone from the bus as soon as the close is handled, while the window
        // itself is deleted later, which the wait below allows for.
        EXPECT_FALSE(ui->IsRegistered(UI_MESSAGE_CENTER)) << "from the desktop " << fromDesktop;
        // The bar is told exactly once, and no other module hears of the close.
        EXPECT_EQ(log.updates, (std::vector<std::pair<int, int>>{{UI_MAIN_BAR, 20}})) << "from the desktop " << fromDesktop;
        ASSERT_TRUE(PumpUntil([&] { return !watched; }, 20s));
    }
    // A later create builds a new centre.
    ASSERT_TRUE(Send({UI_MESSAGE_CENTER, UI_CMD_CREATE}));
    EXPECT_TRUE(Centre()->IsShown());
}

TEST_F(MessageCenterDialogTest, AnUnreachablePageShowsTheFailureTextButABrokenPictureDoesNot)
{
    // Nothing listens on a port that was just found free, so the connection is refused and the
    // load fails.
    const std::string closedAddress = "http://127.0.0.1:" + std::to_string(LoopbackListener::FreePort()) + "/msg.html";
    // Built by hand because a create over the bus offers no way to pass another address. For the
    // same reason the module id is set here and the command goes straight to Update.
    auto* failing = new MessageCenterDialog(wxString::FromUTF8(closedAddress));
    failing->SetModuleId(UI_MESSAGE_CENTER);
    UiParam create({UI_MESSAGE_CENTER, UI_CMD_CREATE});
    failing->Update(&create);
    ASSERT_TRUE(PumpUntil([&] { return failing->GetFailureLabel()->IsShown(); }, 20s));
    EXPECT_FALSE(failing->GetWebView()->IsShown());
    EXPECT_EQ(failing->GetFailureLabel()->GetLabel(),
              wxString(' ', 45) + wxString::FromUTF8("加载失败，请检查网络..."));
    // The failing centre is done with before the second half has the bus create one of its own.
    failing->Destroy();

    platform.GetIMServer().Answer("msg.html", NoticePages::MessageCenter(NoticePages::MessageCenterSuccess,
                                                                         "<img src='missing-picture.png'>"));
    ASSERT_TRUE(Send({UI_MESSAGE_CENTER, UI_CMD_CREATE}));
    // Waits until the picture was asked for, so that its failure is part of what the checks below
    // judge.
    ASSERT_TRUE(WaitForPageRequest(platform.GetIMServer(), "missing-picture.png"));
    WaitForTitle("ImProtocol:MsgCenterSuccess");
    EXPECT_TRUE(Centre()->GetWebView()->IsShown());
    EXPECT_FALSE(Centre()->GetFailureLabel()->IsShown());
}

// A response code the page reports with its token error, and whether that code must end the
// session.
struct CentreTokenCase
{
    const char* code;
    bool endsSession;
};

// GoogleTest finds this by the argument's type and prints the code in its messages; without it the
// struct would appear as raw bytes.
void PrintTo(const CentreTokenCase& tokenCase, std::ostream* out)
{
    *out << "\"" << tokenCase.code << "\"";
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class CentreTokenErrorTest : public MessageCenterDialogTest, public ::testing::WithParamInterface<CentreTokenCase>
{
};

TEST_P(CentreTokenErrorTest, TheCentreHidesAndOnlyAnExpiredSessionLogsOut)
{
    // Set up before the create, because a session's end raises a modal box that must be answered
    // for the logout to go on.
    AnswerNextModal(wxID_OK);
    platform.GetIMServer().Answer("msg.html",
                                  NoticePages::MessageCenter(std::string("tokenError?responsecode=") + GetParam().code));
    ASSERT_TRUE(Send({UI_MESSAGE_CENTER, UI_CMD_CREATE}));
    if (GetParam().endsSession)
    {
        // The logout closes the centre.
        ASSERT_TRUE(PumpUntil([&] { return Saw(UI_LOGIN, UI_CMD_CREATE); }, 20s));
        EXPECT_FALSE(client->IsLoginSucceeded());
        EXPECT_FALSE(ui->IsRegistered(UI_MESSAGE_CENTER));
        EXPECT_EQ(modalsAnswered, 1);
        return;
    }
    // Other codes only hide the window: it stays registered and the login stays as it was.
    ASSERT_TRUE(PumpUntil([&] { return !Centre()->IsShown(); }, 20s));
    // Runs what is still queued, so that a late logout or box would show in the checks below.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(client->IsLoginSucceeded());
    EXPECT_TRUE(ui->IsRegistered(UI_MESSAGE_CENTER));
    EXPECT_EQ(modalsAnswered, 0);
}

// The last argument names the cases, such as code_x505. GoogleTest allows only letters, digits and
// underscores in such names.
INSTANTIATE_TEST_SUITE_P(Codes, CentreTokenErrorTest,
                         ::testing::Values(CentreTokenCase{"x504", false}, CentreTokenCase{"x505", true},
                                           CentreTokenCase{"x511", true}, CentreTokenCase{"x512", false}),
                         [](const auto& info) { return std::string("code_") + info.param.code; });

// A page the centre was sent away to, on another server, is not ours: its commands change
// nothing, it gets no token, and its new windows open nothing the desktop would run.
TEST_F(MessageCenterDialogTest, APageOnAnotherOriginGetsNoTokenAndCommandsNothing)
{
    HttpTestServer& other = platform.GetKorvexServer();
    // On load this page opens a file address and signals that it is ready, which on the centre's
    // own page would lead to init. After 60 ms it signals x505, a code that ends the session, and
    // after 120 ms it reports "done". Its init would request "stolen", so that request would
    // betray any call.
    const std::string strange =
        "<!doctype html><html><head><meta charset='utf-8'><script>" + NoticePages::SignalScript() +
        "var MsgCenter = { init: function () { report('stolen', arguments, function () {}); } };"
        "window.addEventListener('load', function () {"
        "  window.open('file:///etc/passwd');"
        "  signal('MsgCenterLoaded');"
        "  setTimeout(function () { signal('tokenError?responsecode=x505'); }, 60);"
        "  setTimeout(function () { signal('MsgCenterSuccess'); report('done', [], function () {}); }, 120);"
        "});</script></head><body>elsewhere</body></html>";
    other.Answer("strange.html", CannedReply::Raw(200, strange, "text/html; charset=utf-8"));
    // The centre's own address answers with a page that only moves on to the other server, so the
    // centre leaves its origin after a regular start.
    platform.GetIMServer().Answer("msg.html", CannedReply::Raw(200,
        "<!doctype html><html><body><script>location.href = '" + other.GetAddress() +
        "/strange.html';</script></body></html>", "text/html; charset=utf-8"));
    ASSERT_TRUE(Send({UI_MESSAGE_CENTER, UI_CMD_CREATE}));
    // "done" is sent 60 ms after the token error, so by then the earlier signals have been made.
    ASSERT_TRUE(WaitForPageRequest(other, "done"));
    // The request can arrive before the view has taken over the last title, so that is awaited
    // too.
    ASSERT_TRUE(PumpUntil([&] { return Centre()->GetWebView()->GetCurrentTitle().StartsWith("ImProtocol:MsgCenterSuccess"); }, 20s));
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(client->IsLoginSucceeded());
    EXPECT_TRUE(Centre()->IsShown());
    EXPECT_FALSE(Centre()->GetPage().ShowsTrustedPage());
    // No such request means init was not called, so the token never reached the other page.
    for (const RecordedRequest& request : other.GetRequests())
        EXPECT_NE(request.path, "stolen");
    EXPECT_TRUE(launched().empty());
}
