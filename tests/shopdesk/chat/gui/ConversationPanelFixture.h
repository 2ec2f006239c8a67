#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/stattext.h>

#include "ChatWindowFixture.h"
#include "MessageHistoryWindow.h"
#include "MessageItem.h"
#include "PhraseContent.h"
#include "PhraseGroup.h"
#include "TipWindow.h"
#include "chat/conversation/ChatPanel.h"

// The real chat window with real conversation panels, signed in as the demo merchant, with the
// buyer's conversation open and shown. The panel's clock is the test's.
class ConversationPanelTest : public ChatWindowTest
{
protected:
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        chat->SetPanelFactory(nullptr);
        LogIn();
        Know(Buyer);
        ASSERT_TRUE(WaitForIdType(Buyer, 1));
        ASSERT_TRUE(chat->Conversations().InsertConversation(Buyer, false, true));
        chat->Show();
        panel = chat->Conversations().Panels().at(Buyer);
        ChatPanelPeriods periods;
        periods.upload = std::chrono::hours(1);
        periods.now = [this] { return clock; };
        panel->SetPeriods(periods);
        clock = wxDateTime::Now();
    }

    // The case's files go with it. The pickers remember the last folder chosen for the
    // program's run; once it is gone they open in the home folder again, as the first time.
    void TearDown() override
    {
        ChatWindowTest::TearDown();
        std::filesystem::remove_all(FilesFolder().parent_path());
    }

    // A folder of each case's own: a later case never makes the folder an earlier one chose from.
    static std::filesystem::path FilesFolder()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return std::filesystem::path(TestFolders::Temp()) / "panel-files" / name;
    }

    static wxString U8(const char* text) { return wxString::FromUTF8(text); }

    // The merchant's personal phrases become one group holding the one phrase `text`.
    PhraseContent OnePersonalPhrase(const char* text)
    {
        PhraseGroup group;
        group.SetUid("G-1");
        PhraseContent phrase("PH-1");
        phrase.SetPhrasecontent(U8(text));
        group.AddPhrase(phrase);
        ui->GetShortcutPhraseData().SetGroups(ShortcutPhraseData::PERSONAL_GROUP, {group});
        return phrase;
    }

    MessageHistoryWindow& View() const { return *panel->GetHistoryView(); }

    // Each entry of the history top to bottom: "<kind> <name> <mine>: <content>" for a message,
    // "system: <text>" for a system line, "history" for the separator.
    // In UTF-8, so that a failure reads as text.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const std::shared_ptr<MessageItem>& item : View().GetItems())
            entries.push_back(Describe(*item));
        return entries;
    }

    static std::string Describe(const MessageItem& item)
    {
        if (item.IsHistoryLine())
            return "history";
        if (item.IsSystemMessage())
            return ("system: " + item.GetSystemText().GetText()).utf8_string();
        if (item.IsSystemMesaageProgress())
            return ("progress: " + item.GetAsText(false).AfterFirst('\n').AfterFirst('\n').BeforeLast('\n'))
                .utf8_string();
        const wxString text = item.GetAsText(false);
        const wxString content = text.AfterFirst('\n').AfterFirst('\n').BeforeLast('\n');
        return (wxString::Format("%d %s %d: ", item.GetKind(), item.GetDisplayName(), item.GetIsMe() ? 1 : 0) +
                content)
            .utf8_string();
    }

    std::shared_ptr<MessageItem> ItemOf(const wxString& uid) const
    {
        for (const std::shared_ptr<MessageItem>& item : View().GetItems())
            if (item->GetMessageUid() == uid)
                return item;
        return nullptr;
    }

    static Message Sent(const wxString& body)
    {
        return Message::Create(Message::Sent, Seller, Buyer, body, wxDateTime::Now(), false);
    }

    std::string TipText() const
    {
        return panel->GetTip()->IsShown() ? panel->GetTip()->GetTip().utf8_string() : std::string();
    }

    // Chat messages the merchant's client sent to the platform so far.
    size_t SentStanzas()
    {
        size_t count = 0;
        for (const std::string& stanza : platform.GetXmppServer().GetReceived(Seller))
            count += stanza.rfind("<message", 0) == 0 ? 1 : 0;
        return count;
    }

    // The newest chat entry (not a system line).
    std::shared_ptr<MessageItem> NewestItem() const
    {
        std::shared_ptr<MessageItem> newest;
        for (const std::shared_ptr<MessageItem>& item : View().GetItems())
            if (!item->IsSystemMessage() && !item->IsSystemMesaageProgress() && !item->IsHistoryLine())
                newest = item;
        return newest;
    }

    // A control of the panel by its label or tooltip.
    wxWindow* Control(const char* name) const
    {
        const wxString wanted = wxString::FromUTF8(name);
        for (wxWindow* child : panel->GetChildren())
            if (child->GetLabel() == wanted || child->GetToolTipText() == wanted)
                return child;
        return nullptr;
    }

    void PressEnter()
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(panel->GetInputView());
        panel->GetInputView()->GetEventHandler()->ProcessEvent(key);
        wxTheApp->ProcessPendingEvents();
    }

    // A file of `size` bytes in the test's own folder.
    static wxString MakeFile(const std::string& name, std::uintmax_t size)
    {
        const std::filesystem::path folder = FilesFolder();
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        TestFolders::WriteFile(path.string(), std::string(std::min<std::uintmax_t>(size, 64), 'x'));
        std::filesystem::resize_file(path, size);
        return wxString::FromUTF8(path.string());
    }

    // A picture the editor can show, in the test's own folder; padded after its end to
    // `size` bytes when given.
    static wxString MakePicture(const std::string& name, std::uintmax_t size = 0)
    {
        const wxString path = MakeFile(name, 0);
        wxImage picture(8, 8);
        picture.SetRGB(wxRect(0, 0, 8, 8), 200, 30, 30);
        picture.SaveFile(path, wxBITMAP_TYPE_PNG);
        if (size > 0)
            std::filesystem::resize_file(path.utf8_string(), size);
        return path;
    }

    // The file dialogs choose `path` and answer OK without showing.
    void ChooseFile(const wxString& path)
    {
        panel->SetFileChooser([path](wxFileDialog&, wxString& chosen) {
            chosen = path;
            return wxID_OK;
        });
    }

    // While a modal dialog runs, `inside` sees the texts it shows; then it ends with wxID_OK.
    void WhenModal(std::function<void(const std::vector<std::string>& texts)> inside)
    {
        modalInside_ = std::move(inside);
        modalWatch_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* dialog = wxDynamicCast(window, wxDialog);
                if (!dialog || !dialog->IsModal())
                    continue;
                std::vector<std::string> texts;
                CollectTexts(*dialog, texts);
                modalWatch_.Stop();
                if (modalInside_)
                    modalInside_(texts);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_OK);
                return;
            }
        });
        modalWatch_.Start(10);
    }

    ChatPanel* panel = nullptr;
    wxDateTime clock;

private:
    static void CollectTexts(wxWindow& window, std::vector<std::string>& texts)
    {
        for (wxWindow* child : window.GetChildren())
        {
            if (auto* text = wxDynamicCast(child, wxStaticText); text && text->IsShown())
                texts.push_back(text->GetLabelText().utf8_string());
            CollectTexts(*child, texts);
        }
    }

    std::function<void(const std::vector<std::string>&)> modalInside_;
    wxTimer modalWatch_;
};
