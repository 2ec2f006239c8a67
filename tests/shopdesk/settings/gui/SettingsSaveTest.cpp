/*
 * Drives the settings window through its own controls and checks each save from three sides: the
 * requests the test platform received, the settings stored locally, and the notice to the main bar
 * that the window has gone. Replies queued with AnswerOnce before the save button is pressed
 * decide whether a save succeeds, fails or stays pending. The fixture's timer answers tips and
 * keeps their texts. The pointer from Open() is good only until the window closes, so cases wait
 * on the fixture's weak `window` and take a fresh pointer after each reopening.
 */
#include "KeyPresses.h"
#include "SettingsWindowFixture.h"
#include "bus/SettingsCommand.h"

namespace
{
using SaveTest = SettingsWindowFixture;
using StaffSaveTest = StaffSettingsFixture;

// Builds a refusal: code 500, null data, and `text` as the message, which the window is expected
// to put at the end of its tip.
CannedReply SaveFailure(const char* text)
{
    return CannedReply::Envelope(500, web::json::value::null(), text);
}

// Names come in the order Fields() yields them and repeats are kept, so callers sort before
// comparing and a field sent twice shows up as a mismatch.
std::vector<std::string> FieldNames(const RecordedRequest& request)
{
    std::vector<std::string> names;
    for (const auto& field : request.Fields())
        names.push_back(field.first);
    return names;
}
} // namespace

TEST_F(StaffSaveTest, ASaveWithNothingElseChangedSendsOnlyThePersonalSettingsAndCloses)
{
    // isPopup is not among the fields expected in the request; it is set here so the end of the
    // case can show that saving leaves it alone.
    Stored().SetSetting(UserSettings::isPopup, "1");
    SettingsDialog* dialog = Open();
    dialog->m_busyMsgText->SetValue(wxString::FromUTF8("稍等，马上回来"));
    Toggle(dialog->m_escCloseCheck);
    // Opening the window may already have sent settings requests. Their number is the offset from
    // which the save's own paths are compared: with 2 before, the comparison starts at the third
    // path.
    const size_t before = SettingsPaths().size();
    SaveAndClose();
    // The engine's own traffic after the login (keep-alives, users' details) comes whenever it
    // comes: of the settings requests, the save sent the personal ones alone.
    const std::vector<std::string> paths = SettingsPaths();
    ASSERT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(before), paths.end()),
              std::vector<std::string>{SaveUser});
    const std::vector<RecordedRequest> saved = Requests(SaveUser);
    ASSERT_EQ(saved.size(), 1u);
    std::vector<std::string> names = FieldNames(saved[0]);
    for (const char* engineField : {"im_token", "api-version"})
        names.erase(std::remove(names.begin(), names.end(), engineField), names.end());
    // The order is by bytes, so capitals come before small letters: isBusySetting stands ahead of
    // isBusymsg because 'S' is less than 'm'. A name added to the expected list must keep this
    // order.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"awaymsg",  "busymsg",     "changeBusyMinutes", "isAskAbout", "isAudio",
                                               "isAutoReply", "isAwaymsg", "isBusySetting",     "isBusymsg",  "isEsc",
                                               "isWelmsg", "logonStatus", "remindType",        "serviceTotal", "signature",
                                               "userjid",  "welmsg"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(saved[0].Field("serviceTotal"), "0");
    EXPECT_EQ(saved[0].Field("busymsg"), "稍等，马上回来");
    // The same box is sent as isEsc but stored under isEscClose. Toggle flips whatever it finds,
    // so "1" also relies on the box having opened unticked.
    EXPECT_EQ(saved[0].Field("isEsc"), "1");
    EXPECT_EQ(saved[0].Field("userjid"), platform->GetData().accounts.front().jid);
    EXPECT_EQ(wxString::FromUTF8(saved[0].Field("signature")), UserManager::Instance()->GetCurrentUser()->GetSignature());
    EXPECT_EQ(Stored().GetSetting(UserSettings::busymsg), wxString::FromUTF8("稍等，马上回来"));
    EXPECT_EQ(Stored().GetSetting(UserSettings::isEscClose), "1");
    EXPECT_EQ(Stored().GetSetting(UserSettings::isPopup), "1");
    EXPECT_TRUE(SawBarReleased());
    EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_SETTINGS));
    EXPECT_TRUE(tips.empty());
}

// From the keyboard: Escape is "取消" and drops the edit; space ticks the focused box and Enter,
// there as anywhere but on "取消", saves.
TEST_F(StaffSaveTest, EscapeCancelsAndEnterOnABoxSaves)
{
    SettingsDialog* dialog = Open();
    EXPECT_EQ(dialog->GetEscapeButton(), dialog->m_cancelButton);
    Toggle(dialog->m_askAboutCheck);
    PressKey(dialog, WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([this] { return !window; })) << "Escape left the settings open";
    EXPECT_TRUE(Requests(SaveUser).empty());
    // SawBarReleased demands exactly one notice in the whole log, so it has to be checked here;
    // the second window's closing adds another and would make it false.
    EXPECT_TRUE(SawBarReleased());

    dialog = Open();
    // Read from the new window, since the first one's toggle was dropped and its pointer is dead.
    // If the box opens ticked, space clears it and the save must send "0".
    const bool before = dialog->m_askAboutCheck->GetValue();
    dialog->m_askAboutCheck->SetFocus();
    PressKey(dialog, WXK_SPACE);
    EXPECT_NE(dialog->m_askAboutCheck->GetValue(), before);
    PressKey(dialog, WXK_RETURN);
    ASSERT_TRUE(PumpUntil([this] { return !window; })) << "Enter did not save";
    const std::vector<RecordedRequest> saved = Requests(SaveUser);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].Field("isAskAbout"), before ? "0" : "1");
}

// The merchant's edits survive a refused save: the window comes back with them and the tip.
TEST_F(StaffSaveTest, ARefusedSaveShowsTheWindowAgainWithTheEditsAndChangesNothingStored)
{
    Stored().SetSetting(UserSettings::busymsg, wxString::FromUTF8("旧的提示"));
    SettingsDialog* dialog = Open();
    dialog->m_busyMsgText->SetValue(wxString::FromUTF8("新的提示"));
    // Only one save is refused; the SaveAndClose at the end of the case gets the platform's
    // ordinary answer.
    platform->GetIMServer().AnswerOnce(SaveUser, SaveFailure("数据库繁忙"));
    // Counted after opening, so that SaveAndWait needs one more request than this. A visible
    // window with an enabled save button is also the state before the press and would not by
    // itself prove an answer came.
    const size_t before = platform->GetIMServer().GetRequests().size();
    SaveAndWait(before, 1);
    ASSERT_TRUE(window);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_TRUE(tips[0].StartsWith(wxString::FromUTF8("保存个人信息失败："))) << tips[0];
    EXPECT_TRUE(tips[0].EndsWith(wxString::FromUTF8("数据库繁忙"))) << tips[0];
    // The window was already visible again when the tip was answered, not merely afterwards.
    EXPECT_TRUE(tipShownWithWindow[0]);
    EXPECT_EQ(Stored().GetSetting(UserSettings::busymsg), wxString::FromUTF8("旧的提示"));
    EXPECT_EQ(dialog->m_busyMsgText->GetValue(), wxString::FromUTF8("新的提示"));
    EXPECT_TRUE(dialog->m_cancelButton->IsEnabled());
    // Shown again by the main bar, the edits are still there.
    UiParam show(SETTINGS_CMD_SHOW);
    MainUi::Instance()->Dispatch(&show);
    EXPECT_EQ(dialog->m_busyMsgText->GetValue(), wxString::FromUTF8("新的提示"));
    SaveAndClose();
    EXPECT_EQ(Stored().GetSetting(UserSettings::busymsg), wxString::FromUTF8("新的提示"));
}

// A close while an answer is still out only counts; the answer's success closes.
TEST_F(SaveTest, ClosingAfterAFailedAnswerWaitsForThePendingOne)
{
    SettingsDialog* dialog = Open();
    platform->GetIMServer().AnswerOnce(SaveUser, SaveFailure("忙"));
    auto pending = std::make_shared<ReplyGate>();
    // The administrator's save posts two requests. The personal one is refused at once, while this
    // one succeeds but is held until the gate opens, which fixes the order of the answers.
    platform->GetIMServer().AnswerOnce(SaveShunt, CannedReply::Envelope(200, web::json::value::boolean(true)).HeldBy(pending));
    PressButton(dialog->m_saveButton);
    ASSERT_TRUE(PumpUntil([&] { return tips.size() == 1 && dialog->IsShown(); }));
    EXPECT_EQ(dialog->GetSaveCounter().Posted(), 2);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
    close.SetEventObject(dialog);
    // A close that may be vetoed lets the window refuse it and stay, as the checks below expect.
    close.SetCanVeto(true);
    dialog->ProcessWindowEvent(close);
    EXPECT_TRUE(MainUi::Instance()->IsRegistered(UI_SETTINGS));
    EXPECT_FALSE(SawBarReleased());
    pending->Open();
    ASSERT_TRUE(PumpUntil([this] { return !window; }));
    EXPECT_TRUE(SawBarReleased());
}

TEST_F(SaveTest, KeywordsAndNoticesAreSentOnlyWhenTheyChanged)
{
    Keywords().Clear();
    Keywords().InserKeyWordVec(wxString::FromUTF8("发货"), wxString::FromUTF8("48 小时内发货"));
    Keywords().SetAutoReply(true);
    SettingsDialog* dialog = Open();
    size_t before = platform->GetIMServer().GetRequests().size();
    SaveAndClose();
    EXPECT_EQ(platform->GetIMServer().GetRequests().size(), before + 2);  // 37 and, for the administrator, 19
    EXPECT_TRUE(Requests(SaveKeywords).empty());
    EXPECT_TRUE(Requests(SaveNotices).empty());

    dialog = Open();
    // The engine's user queries may have switched the table meanwhile: the box shows it.
    const bool wasOn = dialog->m_autoReplyCheck->GetValue();
    Toggle(dialog->m_autoReplyCheck);
    // Index 2 means the same notice in the boxes, the platform's store and the notice manager,
    // which is how the last two checks find it.
    Toggle(dialog->GetNoticeSection().GetChecks()[2]);
    SaveAndClose();
    ASSERT_EQ(Requests(SaveKeywords).size(), 1u);
    ASSERT_EQ(Requests(SaveNotices).size(), 1u);
    const char* const sent = wasOn ? "0" : "1";
    // The first save sent personal settings too, so the latest request is the one to read.
    EXPECT_EQ(Requests(SaveUser).back().Field("isAutoReply"), sent);
    EXPECT_EQ(Stored().GetSetting(UserSettings::isAutoReply), sent);
    // Only the switch was flipped, yet the whole keyword list goes along with it.
    EXPECT_EQ(Requests(SaveKeywords)[0].Field("replyMsgs"), R"([{"msg_key":"发货","msg_value":"48 小时内发货"}])");
    EXPECT_TRUE(platform->GetSettingsStore().Notices()[2].on);
    EXPECT_TRUE(MainUi::Instance()->GetMessageNoticeManager().GetNoticeMsg()[2].GetOn());
}

TEST_F(SaveTest, ARefusedNoticeSaveKeepsTheStoreAndTheChoices)
{
    SettingsDialog* dialog = Open();
    Toggle(dialog->GetNoticeSection().GetChecks()[0]);
    platform->GetIMServer().AnswerOnce(SaveNotices, SaveFailure("推送服务不可用"));
    PressButton(dialog->m_saveButton);
    ASSERT_TRUE(PumpUntil([&] { return tips.size() == 1 && dialog->IsShown(); }));
    EXPECT_TRUE(tips[0].StartsWith(wxString::FromUTF8("保存个人信息失败："))) << tips[0];
    // The notice starts on. After the refusal the manager still holds on, while the box keeps the
    // user's unticked choice.
    EXPECT_TRUE(MainUi::Instance()->GetMessageNoticeManager().GetNoticeMsg()[0].GetOn());
    EXPECT_FALSE(dialog->GetNoticeSection().GetChecks()[0]->GetValue());
}

TEST_F(SaveTest, ServedCustomersOutsideOneToNineHundredNinetyNineAreBroughtBackOnLeaving)
{
    SettingsDialog* dialog = Open();
    // Each pair is the value entered and the value expected after leaving: 0 rises to 1, 1000
    // falls to 999, and 20 stays without a tip.
    const std::pair<int, int> cases[] = {{0, 1}, {1000, 999}, {20, 20}};
    for (const auto& c : cases)
    {
        const size_t tipsBefore = tips.size();
        dialog->m_serviceTotalSpin->SetValue(c.first);
        wxFocusEvent leave(wxEVT_KILL_FOCUS, dialog->m_serviceTotalSpin->GetId());
        leave.SetEventObject(dialog->m_serviceTotalSpin);
        dialog->m_serviceTotalSpin->ProcessWindowEvent(leave);
        if (c.first == c.second)
        {
            // An accepted value gives nothing to wait for, so pending events are run once to let
            // an unwanted tip appear before the count.
            wxTheApp->Yield(true);
            EXPECT_EQ(tips.size(), tipsBefore);
            continue;
        }
        ASSERT_TRUE(PumpUntil([&] { return dialog->m_serviceTotalSpin->GetValue() == c.second; })) << c.first;
        ASSERT_EQ(tips.size(), tipsBefore + 1);
        EXPECT_EQ(tips.back(), wxString::FromUTF8("最大服务人数范围为：1~999"));
    }
}

// A logout closes the window while a refusal tip runs its own loop: the window goes once the
// tip is answered, never from under it.
TEST_F(StaffSaveTest, ACloseWhileATipIsOpenWaitsForTheTip)
{
    SettingsDialog* dialog = Open();
    platform->GetIMServer().AnswerOnce(SaveUser, SaveFailure("忙"));
    bool closeSent = false;
    // The first timer tick that finds the tip sends the close and answers false, leaving the tip
    // open; a later tick answers true and the tip is dismissed. The flag is set before
    // dispatching, so a tick arriving during the dispatch cannot send a second close.
    tipGate = [&] {
        if (closeSent)
            return true;
        closeSent = true;
        UiParam close({UI_SETTINGS, UI_CMD_CLOSE});
        MainUi::Instance()->Dispatch(&close);
        return false;
    };
    PressButton(dialog->m_saveButton);
    ASSERT_TRUE(PumpUntil([this] { return !window; }));
    EXPECT_TRUE(closeSent);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_TRUE(SawBarReleased());
    EXPECT_FALSE(MainUi::Instance()->IsRegistered(UI_SETTINGS));
}
