/*
 * Runs a screen capture from the chat window and keeps its three switches. LoadOptions reads them
 * from the user settings, the popup's handlers change them in memory, and SaveOptions writes them
 * back. StartScreenShot hides the chosen windows before it calls the starter, and OnScreenShotDone
 * must follow to bring the chat window back. The popup is built on first use from the current
 * switches, while the capture dialog exists from construction.
 */
#include "chat/conversation/ChatScreenCapture.h"

#include "IMClient.h"
#include "ScreenShotDialog.h"
#include "UserSettings.h"
#include "bus/InScreenPayload.h"
#include "bus/MainBarCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "chat/model/IChatWindow.h"
#include "delegates/MainUi.h"
#include "widgets/ScreenShotSettingWindow.h"

namespace
{
const char* const CaptureHideChatKey = "hideChatDialog";
const char* const CaptureHideMainKey = "hideMainDialog";
const char* const CaptureHotKeyKey = "screenShotUseHotKey";

// A key that was never stored leaves the option as it was, so the defaults survive a first login.
void CaptureLoad(const char* key, bool& option)
{
    wxString value;
    if (UserSettings::Instance()->GetSetting(key, value))
        option = value == "1";
}

wxString CaptureFlag(bool on)
{
    return on ? "1" : "0";
}
}

ChatScreenCapture::ChatScreenCapture(IChatWindow& window) : window_(window)
{
    capture_ = new ScreenShotDialog();
    // The starter captures this object, which is not copyable, and can be replaced through
    // SetCaptureStarter.
    starter_ = [this] { return capture_->StartScreenShot(); };
}

ChatScreenCapture::~ChatScreenCapture()
{
    // The popup is a child of the chat window and goes with it; the capture window stands alone.
    capture_->Destroy();
}

void ChatScreenCapture::LoadOptions()
{
    // Before a login the switches keep their current values.
    if (!IMClient::Instance()->IsLoginSucceeded())
        return;
    CaptureLoad(CaptureHideChatKey, hideChat_);
    CaptureLoad(CaptureHideMainKey, hideMain_);
    CaptureLoad(CaptureHotKeyKey, hotKey_);
    // A popup that is already built does not read the switches again, so its checks are set here;
    // one built later gets them from BuildItems.
    if (options_)
        options_->SetChecks(hideChat_, hideMain_, 0);
}

void ChatScreenCapture::SaveOptions() const
{
    UserSettings* settings = UserSettings::Instance();
    settings->SetSetting(CaptureHideChatKey, CaptureFlag(hideChat_));
    settings->SetSetting(CaptureHideMainKey, CaptureFlag(hideMain_));
    settings->SetSetting(CaptureHotKeyKey, CaptureFlag(hotKey_));
}

// The popup's pictures are read when it is first needed, not with every chat window.
ScreenShotSettingWindow* ChatScreenCapture::Options()
{
    if (options_)
        return options_;
    options_ = new ScreenShotSettingWindow(&window_.Window(), wxID_ANY);
    options_->Hide();
    options_->BuildItems(hideChat_, hideMain_, 0);
    options_->SetHandler1([this] { StartScreenShot(); });
    // The handlers only change the members; a switch lasts beyond this object only once
    // SaveOptions has run.
    options_->SetHandler2([this](bool on) { hideChat_ = on; });
    options_->SetHandler3([this](bool on) { hideMain_ = on; });
    options_->SetHandler4([this](bool on) { hotKey_ = on; });
    return options_;
}

void ChatScreenCapture::ShowOptions(const wxPoint& screenPoint, BitmapToggleButton* owner)
{
    // Options() creates the popup if needed, which is why options_ can be used directly on the
    // next line.
    Options()->anchor = owner;
    options_->Popup(screenPoint);
}

void ChatScreenCapture::StartScreenShot()
{
    // Hiding comes before the starter so that the windows are asked to go before the capture
    // begins. The main bar is queried only when its switch is on.
    if (hideChat_)
        window_.HideChatWindow();
    if (hideMain_ && MainBarShown())
        MainUi::Instance()->Send(BAR_CMD_HIDE);
    starter_();
}

void ChatScreenCapture::SetCallback(const CompleteCallback& callback)
{
    capture_->SetCompleteCallback(callback);
}

void ChatScreenCapture::OnScreenShotDone()
{
    // Called whether or not the chat window was hidden for the capture; the main bar depends on
    // its switch and its own answer.
    window_.RestoreChatWindow();
    if (hideMain_ && MainBarShown())
        MainUi::Instance()->Send(BAR_CMD_SHOW);
}

// The main bar answers in the asking message itself.
bool ChatScreenCapture::MainBarShown() const
{
    UiParam query(BAR_CMD_IS_IN_SCREEN);
    MainUi::Instance()->Dispatch(&query);
    return InScreenPayload::ReadFrom(query).inScreen;
}
