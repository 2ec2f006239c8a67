#pragma once

#include <functional>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class BitmapToggleButton;
class ChatPanelDialogs;
class ChatScreenCapture;
class INavigationColumn;
class HttpTranscationDelegate;
class MessageEditCtrl;
class wxWindow;

// The conversation panel's toolbar actions beside sending: the friend toggles, the merchant
// back office, the suggestion form and the screen capture toggle, whose left part captures at once and whose
// arrow opens the capture options.
class ChatPanelToolbar
{
public:
    // The capture part of the screenshot toggle, from its left edge.
    static constexpr int CaptureAreaWidth = 22;

    struct Host
    {
        std::function<wxString()> buyerJid;
        std::function<HttpTranscationDelegate*()> requests;
        // The chat window's one capture, while a window holds the panel.
        std::function<ChatScreenCapture*()> screenCapture;
        // The navigation column, which learns of a friend added or removed here.
        std::function<INavigationColumn*()> navigation;
        // The panel: a capture that ends after it closed only shows the chat window again.
        wxWindow* owner = nullptr;
        BitmapToggleButton* addFriend = nullptr;
        BitmapToggleButton* removeFriend = nullptr;
        BitmapToggleButton* screenShot = nullptr;
        MessageEditCtrl* editor = nullptr;
        std::function<void()> layout;
        ChatPanelDialogs* dialogs = nullptr;
        // The panel closed while the suggestion form was open: destroy it now.
        std::function<void()> finishClose;
    };

    explicit ChatPanelToolbar(Host host);

    // Shows the friend toggle that fits the buyer: none for a peer nobody knows.
    void UpdateFriendButtons();
    void OnAddFriendToggle();
    void OnRemoveFriendToggle();
    static void OnBackOfficeClick();
    // The suggestion form, sent through the chat window's request builder.
    void OnSuggestionClick();
    static wxString BackOfficeAddress();

    // A press at `pointer` (toggle coordinates) on the screenshot toggle.
    void OnScreenShotToggle(const wxPoint& pointer);
    void RegisterScreenShotCallback();
    void OnScreenShotComplete(const wxBitmap& bitmap, bool ok);

private:
    // The navigation column moves the buyer's rows when the friend answer comes.
    void TellWindowAboutFriend();

    Host host_;
};
