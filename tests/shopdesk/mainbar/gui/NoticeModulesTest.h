#pragma once

#include <string>
#include <vector>

#include <wx/stattext.h>
#include <wx/webview.h>

#include "../../delegates/gui/LoggedInDelegates.h"
#include "BrowserLauncher.h"
#include "NoticePages.h"
#include "ThemeProvider.h"
#include "bus/UiModuleId.h"
#include "dialogs/WebPage.h"
#include "mainbar/MessageCenterDialog.h"
#include "mainbar/MessageLocalTipsDialog.h"
#include "mainbar/MessagePushManager.h"
#include "mainbar/MessageTipsDialog.h"

// The real notice modules (8 and 9) on the bus of a merchant signed in to the test platform;
// every other module records. The tick never fires by itself: a case calls it.
class NoticeModulesTest : public LoggedInDelegates
{
protected:
    static constexpr int NeverTicks = 24 * 3600 * 1000;

    void SetUp() override
    {
        LoadTheme();
        LoggedInDelegates::SetUp();
        launched().clear();
        previousLauncher_ = ReplaceBrowserLauncher([](const wxString& address) { launched().push_back(address); });
        Send({UI_MESSAGE_CENTER, UI_CMD_CLOSE});  // the recording stand-in
        ui->GetFactory().SetCreator(UI_MESSAGE_CENTER,
                                    [](wxWindow*) -> UiUpdateBase* { return new MessageCenterDialog(); });
        ui->GetFactory().SetCreator(UI_PUSH_NOTICES, [this](wxWindow*) -> UiUpdateBase* {
            pushes_ = new MessagePushManager(MessagePushManager::Periods{NeverTicks, tipMilliseconds});
            return pushes_;
        });
        log.updates.clear();
    }

    void TearDown() override
    {
        ReplaceBrowserLauncher(previousLauncher_);
        for (int id : {UI_PUSH_NOTICES, UI_MESSAGE_CENTER})
            Send({id, UI_CMD_CLOSE});
        LoggedInDelegates::TearDown();
        RestoreProgramModules();
    }

    // The theme's pictures are read from the installation folder once, on first use, as the
    // program finds them there: whichever case of the process comes first.
    static void LoadTheme()
    {
        const wxString previous = wxGetCwd();
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        ThemeProvider::Instance();
        wxSetWorkingDirectory(previous);
    }

    static std::vector<wxString>& launched()
    {
        static std::vector<wxString> addresses;
        return addresses;
    }

    bool Send(UiAddress address)
    {
        UiParam param(address);
        return ui->Dispatch(&param);
    }

    // The push module once a notice made it (it is no window); null before.
    MessagePushManager* Pushes() { return ui->IsRegistered(UI_PUSH_NOTICES) ? pushes_ : nullptr; }

    MessageCenterDialog* Centre()
    {
        if (!ui->IsRegistered(UI_MESSAGE_CENTER))
            return nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* centre = dynamic_cast<MessageCenterDialog*>(window); centre && !centre->IsBeingDeleted())
                return centre;
        return nullptr;
    }

    // Pushes the notices and waits until the push module holds them.
    void PushNotices(const std::vector<std::string>& ids)
    {
        const size_t before = Pushes() ? Pushes()->GetQueuedCount() : 0;
        for (const std::string& id : ids)
            ASSERT_TRUE(platform.PushNotice(Seller, id));
        ASSERT_TRUE(PumpUntil([&] { return Pushes() && Pushes()->GetQueuedCount() == before + ids.size(); },
                              std::chrono::seconds(20)));
    }

    // The fields of the first recorded request on the IM server to `path`, waiting for it
    // while the pages run (they need the event loop).
    std::vector<std::pair<std::string, std::string>> InitArguments(const std::string& path)
    {
        std::vector<std::pair<std::string, std::string>> fields{{"missing", path}};
        PumpUntil([&] {
            for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
                if (request.path == path)
                {
                    fields = request.Fields();
                    return true;
                }
            return false;
        }, std::chrono::seconds(20));
        return fields;
    }

    // Waits for a request to `path` on `server` while the pages run.
    static bool WaitForPageRequest(HttpTestServer& server, const std::string& path)
    {
        return PumpUntil([&] {
            const auto requests = server.GetRequests();
            return std::any_of(requests.begin(), requests.end(), [&](const RecordedRequest& r) { return r.path == path; });
        }, std::chrono::seconds(20));
    }

    static std::vector<std::pair<std::string, std::string>> Arguments(const std::vector<std::string>& values)
    {
        std::vector<std::pair<std::string, std::string>> fields;
        for (size_t i = 0; i < values.size(); ++i)
            fields.emplace_back("a" + std::to_string(i), values[i]);
        return fields;
    }

    size_t RequestCount(const std::string& path)
    {
        size_t count = 0;
        for (const RecordedRequest& request : platform.GetIMServer().GetRequests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    static wxString PageValue(WebPage& page, const wxString& script)
    {
        wxString value;
        page.RunScript(script, &value);
        return value;
    }

    static std::string Utf8(const wxString& text) { return text.utf8_string(); }
    std::string Token() { return Utf8(UserManager::Instance()->GetCurrentUser()->GetIMToken()); }
    std::string Jid() { return Utf8(UserManager::Instance()->GetCurrentUser()->GetUserJid()); }

    // Long enough for a page to load and be read while its tip shows, even on a loaded machine.
    int tipMilliseconds = 2000;

private:
    MessagePushManager* pushes_ = nullptr;
    BrowserLauncherFunction previousLauncher_ = nullptr;
};
