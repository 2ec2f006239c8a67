#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "Clicks.h"
#include "DatabaseManager.h"
#include "DemoSignIn.h"
#include "EqualSizeButtonGroup.h"
#include "GroupListBox.h"
#include "GroupListBoxEvent.h"
#include "IMClient.h"
#include "IMsg.h"
#include "PumpUntil.h"
#include "RoundedCornerButton.h"
#include "TestFolders.h"
#include "TestPlatform.h"
#include "UserManager.h"
#include "WaitUntil.h"
#include "bus/PhraseCommand.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParamHttp.h"
#include "bus/UiUpdateBase.h"
#include "bus/VariantUiParam.h"
#include "delegates/MainUi.h"
#include "dialogs/UserTipDialogGui.h"
#include "phrases/ShortcutPhraseClientData.h"
#include "phrases/ShortcutPhrasePanel.h"


// One message a host got from its panel.
struct HostSaw
{
    int module = 0;
    int command = 0;
    wxString text;  // 49: the phrase; 38: type + "|" + owner; 0 and 72: the MSG_TYPE
};

// A small host module as the chat and settings windows are for the panel: it owns a frame
// with the panel, hands it its HTTP answers and UI_CMD_PHRASE_REFRESH, and records what the panel sends.
class PhraseHost : public UiUpdateBase
{
public:
    // As the windows do, it builds its panel in its constructor, before the bus gives it its id.
    PhraseHost(int id, std::vector<HostSaw>& seen) : seen_(seen)
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::Format("host %d", id), wxPoint(id * 420, 0), wxSize(400, 700));
        panel = new ShortcutPhrasePanel(frame_, this, id);
        frame_->Show();
        frame_->Layout();
    }

    ~PhraseHost() override { frame_->Destroy(); }

    bool Update(UiParam* param) override
    {
        HostSaw saw{GetModuleId(), param->GetCommand(), wxString()};
        switch (param->GetCommand())
        {
        case UI_CMD_HTTP_ANSWER:
        {
            IMsg* answer = static_cast<UiParamHttp*>(param)->GetAnswer();
            saw.text = wxString::Format("%d", static_cast<int>(answer->GetMsgType()));
            seen_.push_back(saw);
            return panel->OnHttpResult(answer);
        }
        case UI_CMD_PHRASE_REFRESH:
            seen_.push_back(saw);
            return panel->OnUiUpdate(param);
        case UI_CMD_PHRASE_INSERT:
            saw.text = static_cast<VariantUiParam*>(param)->GetValueString();
            break;
        case UI_CMD_PHRASE_EXPORT:
            saw.text = param->GetParam("phraseType") + "|" + param->GetParam("phraseForeign");
            break;
        case UI_CMD_PHRASE_QUERY_ANSWER:
            saw.text = wxString::Format("%d", static_cast<int>(static_cast<UiParamHttp*>(param)->GetAnswer()->GetMsgType()));
            break;
        case UI_CMD_CLOSE:
            Close();
            return true;
        default:
            break;
        }
        seen_.push_back(saw);
        return true;
    }

    void Close() override
    {
        MainUi::Instance()->RemoveModule(this);
        delete this;
    }

    ShortcutPhrasePanel* panel = nullptr;

private:
    std::vector<HostSaw>& seen_;
    wxFrame* frame_ = nullptr;
};

// Where a right button release on a list lands: a header (item 0) or an item.
struct ListSpot
{
    wxPoint at;
    bool onItem = false;
    wxString group;
    long item = 0;
};

// The demo merchant signed in to an in-process test platform with the real engine, and the
// hosts of the chat window (1) and, when a case asks, the settings window (2).
class PhrasePanelFixture : public ::testing::Test
{
protected:
    static constexpr int Chat = UI_CHAT_WINDOW;
    static constexpr int Settings = UI_SETTINGS;

    virtual TestDataSet Data() { return TestDataSet::Demo(); }

    void SetUp() override
    {
        platform = std::make_unique<TestPlatform>(Data());
        PrepareEngineFor(*platform);
        ASSERT_TRUE(client->Start());
        SignIn();
        // Theme pictures and emoji are read from the installation folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
    }

    void TearDown() override
    {
        modalTimer_.Stop();
        for (int id : {Chat, Settings})
        {
            UiParam close({id, UI_CMD_CLOSE});
            if (MainUi::Instance()->IsRegistered(id))
                MainUi::Instance()->Dispatch(&close);
        }
        client->Stop();
        DatabaseManager::Finalize();
    }

    // Builds the host of that id; the settings host's panel reads the phrases at once.
    ShortcutPhrasePanel* Host(int id)
    {
        PhraseHost* host = nullptr;
        MainUi::Instance()->GetFactory().SetCreator(id, [this, id, &host](wxWindow*) {
            host = new PhraseHost(id, seen);
            return host;
        });
        UiParam create({id, UI_CMD_CREATE});
        MainUi::Instance()->Dispatch(&create);
        return host ? host->panel : nullptr;
    }

    std::vector<RecordedRequest> Requests(const std::string& path) const
    {
        return platform->GetIMServer().GetRequestsTo("*" + path + "*");
    }

    bool WaitForRequests(const std::string& path, size_t count)
    {
        return PumpUntil([&] { return Requests(path).size() >= count; });
    }

    int Count(int module, int command) const
    {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const HostSaw& saw) {
            return saw.module == module && saw.command == command;
        }));
    }

    // Sync from the panel's "同步" and wait until its answer has been shown.
    void Sync(ShortcutPhrasePanel* panel)
    {
        const size_t before = Requests(FindPath).size();
        PressButton(panel->m_syncButton);
        ASSERT_TRUE(PumpUntil([&] {
            return Requests(FindPath).size() > before && panel->m_statusSyncButton->IsEnabled();
        }));
    }

    // Waits until the host has been handed one more HTTP answer than `before`.
    bool WaitForAnswers(int module, int before)
    {
        return PumpUntil([&] { return Count(module, UI_CMD_HTTP_ANSWER) > before; });
    }

    static void ShowPersonalTab(ShortcutPhrasePanel* panel)
    {
        panel->m_tabs->SetSelection(0);
        ASSERT_TRUE(panel->m_personalList->IsShown());
        panel->Layout();
    }

    static constexpr const char* FindPath = "findPhraseGroupAndPhrase";

    static bool Shows(PhraseListView& view, const char* text)
    {
        const auto texts = view.GroupTexts();
        return std::find(texts.begin(), texts.end(), wxString::FromUTF8(text)) != texts.end();
    }

    // Every header and, with the groups unfolded, every item of the list, found the way the
    // user finds them: by releasing the right button over the list, the panel not looking.
    static std::vector<ListSpot> Spots(GroupListBox* list)
    {
        // Rows get their places when the list paints.
        list->Refresh();
        list->Update();
        wxTheApp->Yield(true);
        std::vector<ListSpot> spots;
        auto probe = [&](GroupListBoxEvent& event) {
            if (spots.empty() || spots.back().group != event.GetGroup() || spots.back().item != event.GetItem())
                spots.push_back({wxPoint(), event.OnItem(), event.GetGroup(), event.GetItem()});
        };
        list->Bind(GROUP_LIST_BOX_ITEM_RIGHT_UP, probe);
        for (int y = 1; y < list->GetClientSize().y; y += 3)
        {
            const size_t before = spots.size();
            MouseAt(list, wxEVT_RIGHT_UP, wxPoint(40, y));
            if (spots.size() > before)
                spots.back().at = wxPoint(40, y);
        }
        list->Unbind(GROUP_LIST_BOX_ITEM_RIGHT_UP, probe);
        return spots;
    }

    // The first spot `wanted` accepts; rows get their places once the list has painted, so
    // it looks again while the loop runs.
    static ListSpot FindSpot(GroupListBox* list, const std::function<bool(const ListSpot&)>& wanted,
                             const wxString& what)
    {
        ListSpot result;
        const bool found = PumpUntil(
            [&] {
                for (const ListSpot& spot : Spots(list))
                    if (wanted(spot))
                    {
                        result = spot;
                        return true;
                    }
                return false;
            },
            std::chrono::seconds(5));
        if (!found)
            ADD_FAILURE() << "no spot for " << what;
        return result;
    }

    // The spot of the n-th (from 0) header whose text is `text`.
    static ListSpot Header(GroupListBox* list, const wxString& text, int nth = 0)
    {
        return FindSpot(
            list,
            [&](const ListSpot& spot) {
                if (spot.onItem || list->GetGroupText(spot.group) != text)
                    return false;
                // Spots come in list order: skip the first n of that text.
                int before = 0;
                for (const ListSpot& other : Spots(list))
                {
                    if (other.group == spot.group)
                        break;
                    if (!other.onItem && list->GetGroupText(other.group) == text)
                        ++before;
                }
                return before == nth;
            },
            text);
    }

    // The spot of the row of that phrase uid; its group is unfolded first.
    static ListSpot Row(GroupListBox* list, const wxString& groupUid, const wxString& phraseUid)
    {
        list->ExpandGroup(groupUid);
        return FindSpot(
            list,
            [&](const ListSpot& spot) {
                const auto* data =
                    spot.onItem ? dynamic_cast<ShortcutPhraseClientData*>(list->GetItemData(spot.item)) : nullptr;
                return spot.group == groupUid && data && data->GetUid() == phraseUid;
            },
            phraseUid);
    }

    // The uids of the phrases a group of the cache holds.
    static std::vector<wxString> CachedPhrases(ShortcutPhraseData::GROUP_TYPE type, const wxString& groupUid)
    {
        std::vector<wxString> uids;
        for (const PhraseGroup& group : MainUi::Instance()->GetShortcutPhraseData().GetGroups(type))
            if (group.GetUid() == groupUid)
                for (const PhraseContent& phrase : group.GetPhraseContents())
                    uids.push_back(phrase.GetPhraseuid());
        return uids;
    }

    // Hands each modal dialog that runs its loop to `act`, which ends it.
    void OnModal(std::function<void(wxDialog*)> act)
    {
        modalAct_ = std::move(act);
        if (modalBound_)
            return;
        modalBound_ = true;
        modalTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* dialog = wxDynamicCast(window, wxDialog);
                if (dialog && dialog->IsModal() && modalAct_)
                {
                    modalTitles.push_back(dialog->GetTitle());
                    if (auto* tip = dynamic_cast<UserTipDialogGui*>(dialog))
                        tipTexts.push_back({tip->m_plainText->GetLabelText(), dialog->GetParent()});
                    modalAct_(dialog);
                    return;
                }
            }
        });
        modalTimer_.Start(10);
    }

    // Picks the menu entry of that id when the panel shows a menu; records the entries.
    void PickFromMenus(ShortcutPhrasePanel* panel, int id)
    {
        panel->SetMenuShower([this, panel, id](wxMenu& menu) {
            std::vector<int> ids;
            for (wxMenuItem* item : menu.GetMenuItems())
                ids.push_back(item->GetId());
            menus.push_back(ids);
            wxCommandEvent pick(wxEVT_MENU, id);
            panel->ProcessWindowEvent(pick);
        });
    }

    std::unique_ptr<TestPlatform> platform;
    IMClient* client = IMClient::Instance();
    std::vector<HostSaw> seen;
    std::vector<std::vector<int>> menus;
    std::vector<wxString> modalTitles;
    std::vector<std::pair<wxString, wxWindow*>> tipTexts;

private:
    void SignIn()
    {
        const TestAccount& account = platform->GetData().accounts.front();
        ASSERT_TRUE(DemoSignIn(account.userName, account.password).Run());
    }

    wxTimer modalTimer_;
    std::function<void(wxDialog*)> modalAct_;
    bool modalBound_ = false;
};
