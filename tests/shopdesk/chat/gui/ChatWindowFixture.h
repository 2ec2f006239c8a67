#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/filefn.h>
#include <wx/weakref.h>

#include "../../delegates/gui/LoggedInDelegates.h"
#include "CloseListBox.h"
#include "EmojiProvider.h"
#include "MessageEditCtrl.h"
#include "ThemeProvider.h"
#include "UserSettings.h"
#include "bus/ChatUiParam.h"
#include "bus/UiModuleId.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/model/MessageDequeClientData.h"
#include "chat/navigation/ChatNavigationPanel.h"
#include "chat/window/AvatarPanel.h"
#include "chat/window/ChatDialog.h"
#include "dialogs/UserTipDialog.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowAttention.h"
#include "platform/WindowStacking.h"

// What reached the chat window's receivers, in order: "<receiver> <command>".
using Trail = std::vector<wxString>;

// A receiver slot of the chat window (avatar header, navigation column, phrase panel).
class SlotRecorder : public UiUpdateBase
{
public:
    SlotRecorder(Trail& trail, const char* name) : trail_(trail), name_(name) {}

    bool Update(UiParam* param) override
    {
        trail_.push_back(wxString::Format("%s %d", name_, param->GetCommand()));
        return next_ && next_->Update(param);
    }
    void Close() override {}
    // The real receiver of the slot, which then sees the message as well.
    void Chain(UiUpdateBase* next) { next_ = next; }

private:
    Trail& trail_;
    const char* name_;
    UiUpdateBase* next_ = nullptr;
};

// A conversation panel that writes what reaches it into the trail and may act on it: the bus's
// commands as "panel <jid> <command>", what the window tells it directly as "panel <jid> <what>".
class RecordingChatPanel : public ChatPanel
{
public:
    using Actions = std::map<wxString, std::function<void(int command)>>;

    RecordingChatPanel(wxWindow* parent, Trail& trail, Actions& actions)
        : ChatPanel(parent), trail_(trail), actions_(actions)
    {
    }

    bool Update(UiParam* param) override
    {
        trail_.push_back("panel " + GetUserJid() + wxString::Format(" %d", param->GetCommand()));
        const auto action = actions_.find(GetUserJid());
        if (action != actions_.end())
            action->second(param->GetCommand());
        return false;
    }
    void ShowPeerWriting() override { Record("writing"); }
    void ShowLastDevice(const wxString&) override { Record("device"); }
    void ShowServiceEnd(bool) override { Record("service end"); }
    void ShowOrderCard(IMsg&) override { Record("order"); }
    void ShowProductCard(IMsg&) override { Record("product"); }
    void ShowSiteMessageSent(IMsg&) override { Record("site message"); }
    void ShowTransferRegistered(IMsg&) override { Record("transfer registered"); }

private:
    void Record(const char* what) { trail_.push_back("panel " + GetUserJid() + " " + what); }

    Trail& trail_;
    Actions& actions_;
};

// Sounds asked for, instead of played.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    explicit RecordingSoundPlayer(std::vector<wxString>& played) : played_(played) {}
    void Play(const wxString& path) override { played_.push_back(path); }

private:
    std::vector<wxString>& played_;
};

// The real chat window as module 1 on the real engine signed in to the test platform, with
// recorders in its three receiver slots and recording conversation panels; the desktop's
// foreground test, the window flash and the sound are recorded.
class ChatWindowTest : public LoggedInDelegates
{
protected:
    static constexpr const char* BuyerTwo = "buyer2@im.korvex.test";
    static constexpr const char* BuyerThree = "buyer3@im.korvex.test";

    void SetUp() override
    {
        LoggedInDelegates::SetUp();
        LoadTheme();
        foreground = false;
        flashes = 0;
        previousStacking = WindowStacking::Replace({[](wxTopLevelWindow&) {},
                                                    [](wxTopLevelWindow&) { return foreground; },
                                                    [](wxTopLevelWindow&, bool) {}});
        previousAttention = WindowAttention::Replace([](wxTopLevelWindow&) { ++flashes; });
        previousSound = SoundPlayer::Replace(std::make_unique<RecordingSoundPlayer>(sounds));

        UiParam closeRecorder({UI_CHAT_WINDOW, UI_CMD_CLOSE});
        ui->Dispatch(&closeRecorder);
        ui->GetFactory().SetCreator(UI_CHAT_WINDOW, [this](wxWindow* top) -> UiUpdateBase* {
            chat = new ChatDialog(top);
            madeChat = chat;
            return chat;
        });
        UiParam create({UI_CHAT_WINDOW, UI_CMD_CREATE});
        ASSERT_TRUE(ui->Dispatch(&create) || chat);
        ASSERT_NE(chat, nullptr);
        avatar.Chain(chat->GetAvatarPanel());
        navigation.Chain(chat->GetNavigationPanel());
        chat->SetForwardTargets({&avatar, &navigation, &phrase});
        chat->SetPanelFactory([this](wxWindow* parent) { return new RecordingChatPanel(parent, trail, actions); });
        ChatDialogPeriods periods;
        periods.inputTip = std::chrono::milliseconds(20);
        periods.rowAnimation = std::chrono::milliseconds(5);
        periods.viewAnimation = std::chrono::milliseconds(5);
        periods.servedCount = std::chrono::milliseconds(150);
        chat->SetPeriods(periods);
        log.updates.clear();
    }

    void TearDown() override
    {
        // The window outlives the case and may still be served by the bus: it must not reach
        // the recorders and panels that go with the case.
        if (madeChat)
        {
            madeChat->SetForwardTargets({});
            madeChat->SetPanelFactory(nullptr);
        }
        SoundPlayer::Replace(std::move(previousSound));
        WindowAttention::Replace(previousAttention);
        WindowStacking::Replace(previousStacking);
        LoggedInDelegates::TearDown();
    }

    // The theme's pictures and the emoji are read from the installation folder once, on first
    // use, as the program finds them there: whichever case of the process comes first.
    static void LoadTheme()
    {
        const wxString previous = wxGetCwd();
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        ThemeProvider::Instance();
        EmojiProvider::Instance();
        wxSetWorkingDirectory(previous);
    }

    // A peer the registry knows, with the details the platform has for it.
    void Know(const wxString& jid)
    {
        UserManager::Instance()->AddUser(jid);
        ASSERT_TRUE(UserManager::Instance()->GetUser(jid));
    }

    CloseListBox* Served() const { return chat->GetNavigationPanel()->GetServedList(); }

    // The web view's class is known by name only once its library is open.
    static int WebViewsUnder(wxWindow* window)
    {
        const wxClassInfo* webView = wxClassInfo::FindClass("wxWebView");
        int count = webView && window->IsKindOf(webView) ? 1 : 0;
        for (wxWindow* child : window->GetChildren())
            count += WebViewsUnder(child);
        return count;
    }
    int RowOf(const wxString& jid) const { return ChatNavigationPanel::FindRow(Served(), jid); }

    // What reached the receivers for one command.
    Trail TrailOf(int command) const
    {
        Trail kept;
        const wxString suffix = wxString::Format(" %d", command);
        for (const wxString& entry : trail)
            if (entry.EndsWith(suffix))
                kept.push_back(entry);
        return kept;
    }

    static Message From(const wxString& from, const wxString& to, const wxString& body,
                        const wxString& subject = wxString())
    {
        Message message = Message::Create(Message::Received, from, to, body, wxDateTime::Now(), false);
        message.SetSubject(subject);
        return message;
    }

    ChatDialog* chat = nullptr;
    wxWeakRef<ChatDialog> madeChat;
    Trail trail;
    RecordingChatPanel::Actions actions;
    SlotRecorder avatar{trail, "avatar"};
    SlotRecorder navigation{trail, "navigation"};
    SlotRecorder phrase{trail, "phrase"};
    std::vector<wxString> sounds;
    static inline bool foreground = false;
    static inline int flashes = 0;

private:
    WindowStacking::Operations previousStacking{};
    WindowAttention::Request previousAttention = nullptr;
    std::unique_ptr<SoundPlayer> previousSound;
};
