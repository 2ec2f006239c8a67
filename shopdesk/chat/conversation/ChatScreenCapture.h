#pragma once

#include <functional>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class BitmapToggleButton;
class IChatWindow;
class ScreenShotDialog;
class ScreenShotSettingWindow;

// The chat window's screen capture: the options popup under a conversation's screenshot
// button, with its two switches (hide the chat window, hide the main bar while capturing) and
// the kept hot-key switch, all three stored in the merchant's settings; the capture itself; and
// the windows shown again once the conversation took the picture.
class ChatScreenCapture
{
public:
    using CompleteCallback = std::function<void(wxBitmap, bool)>;

    explicit ChatScreenCapture(IChatWindow& window);
    ~ChatScreenCapture();
    ChatScreenCapture(const ChatScreenCapture&) = delete;
    ChatScreenCapture& operator=(const ChatScreenCapture&) = delete;

    // After a login: a stored "1" turns a switch on, another stored value off.
    void LoadOptions();
    void SaveOptions() const;

    void ShowOptions(const wxPoint& screenPoint, BitmapToggleButton* owner);
    void StartScreenShot();
    void SetCallback(const CompleteCallback& callback);
    // Command 51: the conversation took the picture (or none).
    void OnScreenShotDone();

    bool HidesChatWindow() const { return hideChat_; }
    bool HidesMainBar() const { return hideMain_; }
    bool UsesHotKey() const { return hotKey_; }
    // Null until the options were first shown.
    ScreenShotSettingWindow* GetOptionsPopup() const { return options_; }
    ScreenShotDialog* GetCaptureDialog() const { return capture_; }
    // Tests start no real capture; answers whether one started.
    void SetCaptureStarter(std::function<bool()> starter) { starter_ = std::move(starter); }

private:
    ScreenShotSettingWindow* Options();
    bool MainBarShown() const;

    IChatWindow& window_;
    ScreenShotSettingWindow* options_ = nullptr;
    ScreenShotDialog* capture_ = nullptr;
    std::function<bool()> starter_;
    bool hideChat_ = false;
    bool hideMain_ = false;
    bool hotKey_ = false;
};
