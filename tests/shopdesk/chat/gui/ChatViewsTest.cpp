// The window around the conversations: arriving messages, the send-key menu, the views that
// scroll and animate, the tip bubble and the history tab's widgets.
#include <unistd.h>

#include <wx/eventfilter.h>
#include <wx/srchctrl.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "ChatWindowFixture.h"
#include "CustomComboBox.h"
#include "MessageEditContent.h"
#include "MessageHistoryWindow.h"
#include "PubTools.h"
#include "ThemeProvider.h"
#include "TipWindow.h"
#include "VHeightListBox.h"
#include "bus/PhraseCommand.h"
#include "bus/VariantUiParam.h"
#include "EqualSizeButtonGroupEvent.h"
#include "chat/info/ChatInfoColumn.h"
#include "chat/info/CloseableButtonGroup.h"
#include "chat/window/ChatDialogPeriods.h"

namespace
{
// WebKit's web processes this process started.
int OwnWebProcesses()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        long parent = 0;
        if (stat >> pid >> name >> state >> parent && parent == ::getpid() && name.rfind("(WebKitWebProces", 0) == 0)
            ++count;
    }
    return count;
}

// Counts the ticks of the timer with this period: the case gives the views' animation a period
// no other timer of the program has.
class TimerTicks : public wxEventFilter
{
public:
    explicit TimerTicks(std::chrono::milliseconds period) : period_(static_cast<int>(period.count()))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~TimerTicks() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_TIMER && static_cast<wxTimerEvent&>(event).GetInterval() == period_)
            ++count;
        return Event_Skip;
    }

    // A condition for PumpUntil: that many turns of the loop in a row went by without a tick.
    std::function<bool()> QuietFor(int turns)
    {
        return [this, turns, seen = -1, quiet = 0]() mutable {
            quiet = count == seen ? quiet + 1 : 0;
            seen = count;
            return quiet >= turns;
        };
    }

    int count = 0;

private:
    int period_;
};
} // namespace

class ChatViewsTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        LogIn();
    }

    ChatPanel* Current() const { return dynamic_cast<ChatPanel*>(chat->Conversations().CurrentPanel()); }

    void ClickInfoTab(unsigned tab)
    {
        CloseableButtonGroup* tabs = chat->GetInfoColumn()->GetTabs();
        EqualSizeButtonGroupEvent click(tabs->GetId(), BUTTON_GROUP_BUTTON_CLICK, tab);
        tabs->SetSelectionWithoutEvent(tab);
        tabs->HandleWindowEvent(click);
    }
};

TEST_F(ChatViewsTest, AnArrivingMessageOpensTheBuyersConversationWithABadge)
{
    Push(Chat("first-1", Buyer, "在吗？"));
    ASSERT_TRUE(PumpUntil([&] { return RowOf(Buyer) >= 0 && Served()->GetItemBadge(RowOf(Buyer)) == 1; },
                          std::chrono::seconds(20)));
    ASSERT_EQ(chat->Conversations().Panels().count(Buyer), 1u);
    EXPECT_EQ(chat->Conversations().Panels().at(Buyer)->GetHistoryView()->GetMessageContent("first-1"),
              wxString::FromUTF8("在吗？"));
    EXPECT_EQ(Served()->GetCount(), 1u);

    // The next one goes to the same row.
    Push(Chat("first-2", Buyer, "有人吗"));
    ASSERT_TRUE(PumpUntil([&] { return Served()->GetItemBadge(RowOf(Buyer)) == 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(Served()->GetCount(), 1u);
}

// The title isolates the name's direction, so that an Arabic or Hebrew name leaves "：在线" after
// it; the row shows the name alone, as the record keeps it. The buyer is one the platform does
// not know: the login's contact answers would otherwise rename the record under the case.
TEST_F(ChatViewsTest, AChangedRecordRenamesTheRowAndTheTitle)
{
    const wxString buyer = "nobody@im.korvex.test";
    Know(buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(buyer, false, true));
    UserManager::Instance()->GetUser(buyer)->SetComments(wxString::FromUTF8("老顾客"));
    for (const char* nick : {"", "小店顾客", "محمد العربي שלום"})
    {
        UserManager::Instance()->GetUser(buyer)->SetNickName(wxString::FromUTF8(nick));
        const wxString name = UserManager::Instance()->GetUser(buyer)->GetDisplayName();
        UiParam changed({UI_CHAT_WINDOW, UI_CMD_USER_CHANGED});
        changed.AddParam("userjid", buyer);
        ui->Dispatch(&changed);
        EXPECT_EQ(Served()->GetItemText(RowOf(buyer)), name);
        EXPECT_TRUE(chat->GetTitle().StartsWith(PubTools::IsolatedName(name) + wxString::FromUTF8("：")))
            << chat->GetTitle().utf8_string();
    }
}

TEST_F(ChatViewsTest, TheSendKeyMenuChoosesEnterOrCtrlEnter)
{
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    ChatPanel* panel = chat->Conversations().Panels().at(Buyer);
    struct Case
    {
        int menuId;
        int flag;
        int editorMode;
    };
    for (const Case& row : {Case{10013, 1, 0}, Case{10099, 1, 0}, Case{10012, 0, 1}, Case{10001, 0, 1}})
    {
        wxCommandEvent menu(wxEVT_MENU, row.menuId);
        menu.SetEventObject(panel);
        panel->ProcessWindowEvent(menu);
        EXPECT_EQ(chat->GetEnterModeFlag(), row.flag) << row.menuId;
        EXPECT_EQ(panel->GetEnterMode(), row.editorMode) << row.menuId;
    }
}

TEST_F(ChatViewsTest, APhraseGoesIntoTheOpenConversationsEditor)
{
    VariantUiParam withoutPanel({UI_CHAT_WINDOW, UI_CMD_PHRASE_INSERT}, wxVariant(wxString::FromUTF8("您好")));
    ui->Dispatch(&withoutPanel);
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    EXPECT_TRUE(Current()->GetInputView()->IsEmpty());
    VariantUiParam phrase({UI_CHAT_WINDOW, UI_CMD_PHRASE_INSERT}, wxVariant(wxString::FromUTF8("您好，在的")));
    ui->Dispatch(&phrase);
    // The phrase alone: nothing after it goes out with the next message.
    EXPECT_EQ(Current()->GetInputView()->GetContent().GetAsMessageText(), wxString::FromUTF8("您好，在的"));
}

TEST_F(ChatViewsTest, ScrollLinesGoToTheViewThatSentThemWhileTheWindowIsInFront)
{
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    chat->Show();
    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN);
    line.SetEventObject(Current()->GetHistoryView());
    foreground = true;
    EXPECT_EQ(chat->FilterEvent(line), 1);
    // A line of a navigation list scrolls that list.
    VHeightListBox* recent = chat->GetNavigationPanel()->GetRecentList();
    line.SetEventObject(recent);
    EXPECT_EQ(chat->FilterEvent(line), 1);
    line.SetEventObject(Current()->GetHistoryView());
    foreground = false;
    EXPECT_EQ(chat->FilterEvent(line), -1);
}

TEST_F(ChatViewsTest, TheTipBubbleHidesAfterItsPeriod)
{
    chat->Show();
    chat->ShowInputTip(wxString::FromUTF8("请输入消息内容"), wxPoint(20, 200));
    EXPECT_TRUE(chat->GetInputTip()->IsShown());
    EXPECT_TRUE(PumpUntil([&] { return !chat->GetInputTip()->IsShown(); }, std::chrono::seconds(10)));
}

TEST_F(ChatViewsTest, TheHistoryTabWidgetsAreSetUp)
{
    EXPECT_EQ(chat->GetSearchField()->GetDescriptiveText(), wxString::FromUTF8("查找内容"));
    CustomComboBox* range = chat->GetTimeRange();
    ASSERT_EQ(range->GetCount(), 3u);
    EXPECT_EQ(range->GetString(0), wxString::FromUTF8("最近7天"));
    EXPECT_EQ(range->GetSelection(), 2);
    EXPECT_EQ(chat->GetHistoryView()->GetName(), "MessageHistoryWindow");
    EXPECT_FALSE(chat->GetSearchField()->IsShown());
    EXPECT_TRUE(chat->GetNoUserPanel()->IsShown());
    EXPECT_FALSE(chat->GetInfoPanel()->IsShown());
}

TEST_F(ChatViewsTest, TheColumnsStayPutWhenTheFirstConversationOrThePhrasesShow)
{
    // The information column's tabs sit in the caption row, which sets where the other columns
    // start; they show with the first conversation and hide behind the phrases.
    chat->Layout();
    const wxPoint navigation = chat->GetNavigationPanel()->GetPosition();
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    chat->Layout();
    EXPECT_EQ(chat->GetNavigationPanel()->GetPosition(), navigation);
    const wxRect conversation = chat->Conversations().CurrentPanel()->GetRect();

    chat->ShowPhraseColumn(true);
    EXPECT_EQ(chat->GetNavigationPanel()->GetPosition(), navigation);
    EXPECT_EQ(chat->Conversations().CurrentPanel()->GetRect(), conversation);
}

TEST_F(ChatViewsTest, EachWebViewIsMadeWhenItsPageIsFirstShown)
{
    chat->Show();
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShownOnScreen(); }, std::chrono::seconds(20)));
    EXPECT_EQ(WebViewsUnder(chat), 0) << "a shown window without conversations runs no web process";

    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    EXPECT_EQ(WebViewsUnder(chat), 0) << "the conversation's messages come first";
    ASSERT_TRUE(PumpUntil([&] { return WebViewsUnder(chat) == 1; }))
        << "the customer page, the tab a conversation opens on, on a later turn";
    EXPECT_TRUE(PumpUntil([&] { return chat->GetInfoColumn()->GetCustomerView()->IsShown(); }))
        << "shown once its page has loaded";
    struct Step
    {
        unsigned tab;
        int views;
    };
    // The product page, then the order page with the loading page standing in for it, then back.
    for (const Step step : {Step{1, 2}, Step{2, 4}, Step{0, 4}})
    {
        ClickInfoTab(step.tab);
        EXPECT_EQ(WebViewsUnder(chat), step.views) << "tab " << step.tab;
    }
    Know(BuyerTwo);
    ASSERT_TRUE(chat->Conversations().InsertConversation(BuyerTwo, false, true));
    EXPECT_EQ(WebViewsUnder(chat), 4) << "shared by every conversation";
}

// The column's four views, each with its page loaded, run in one web process.
TEST_F(ChatViewsTest, TheColumnsViewsShareOneWebProcess)
{
    chat->Show();
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShownOnScreen(); }, std::chrono::seconds(20)));
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    ChatInfoColumn* column = chat->GetInfoColumn();
    for (unsigned tab : {1u, 2u, 0u})
        ClickInfoTab(tab);
    ASSERT_TRUE(PumpUntil([&] { return WebViewsUnder(chat) == 4; }));
    const auto loaded = [&] {
        for (wxWebView* view :
             {column->GetCustomerView(), column->GetProductView(), column->GetOrderView(), column->GetLoadingView()})
            if (view->IsBusy() || view->GetCurrentURL().empty())
                return false;
        return OwnWebProcesses() > 0;
    };
    ASSERT_TRUE(PumpUntil(loaded, std::chrono::seconds(60)));
    EXPECT_EQ(OwnWebProcesses(), 1);
}

// The customer page's view waits for a later turn of the loop; a merchant who went to another
// tab by then does not get it, until the customer tab shows again.
TEST_F(ChatViewsTest, TheCustomerViewWaitsForItsTabToStillShow)
{
    chat->Show();
    ASSERT_TRUE(PumpUntil([&] { return chat->IsShownOnScreen(); }, std::chrono::seconds(20)));
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    ClickInfoTab(1);
    ASSERT_TRUE(PumpUntil([&] { return !chat->GetInfoColumn()->IsCustomerViewQueued(); }));
    EXPECT_EQ(WebViewsUnder(chat), 1) << "the product page only: the customer tab was left";

    ClickInfoTab(0);
    ASSERT_TRUE(PumpUntil([&] { return WebViewsUnder(chat) == 2; }));
    EXPECT_TRUE(PumpUntil([&] { return chat->GetInfoColumn()->GetCustomerView()->IsShown(); }));
    EXPECT_FALSE(chat->GetInfoColumn()->GetProductView()->IsShown());
}

// An idle window must leave the loop asleep: each wake costs the toolkit a walk over every
// window of the open conversations.
TEST_F(ChatViewsTest, TheViewsTickOnlyWhileSomethingTheyShowMoves)
{
    ChatDialogPeriods periods;
    periods.viewAnimation = std::chrono::milliseconds(3);
    chat->SetPeriods(periods);
    Know(Buyer);
    ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
    TimerTicks ticks(periods.viewAnimation);
    chat->ShowChatWindow();
    ASSERT_TRUE(PumpUntil([&] { return Current()->GetHistoryView()->IsShownOnScreen(); }));
    EXPECT_TRUE(PumpUntil(ticks.QuietFor(100))) << ticks.count << " ticks";

    // Something that moves starts the ticks again, and they end with it.
    MessageHistoryWindow* history = Current()->GetHistoryView();
    wxAnimation loading;
    std::vector<int> delays;
    ASSERT_TRUE(ThemeProvider::Instance()->GetAnimation(ThemeAnimation::Loading, loading, delays));
    history->SetLoadingAnimation(loading, delays);
    history->ShowLoading(true);
    const int before = ticks.count;
    EXPECT_TRUE(PumpUntil([&] { return ticks.count >= before + 3; }));
    history->ShowLoading(false);
    EXPECT_TRUE(PumpUntil(ticks.QuietFor(100))) << ticks.count << " ticks";
}
