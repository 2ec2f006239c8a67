#pragma once

#include <chrono>

#include <wx/event.h>
#include <wx/timer.h>

#include "bus/UiUpdateBase.h"

class AppInstanceManager;
class IMsg;

// Module 6: opens the conversation a protocol link names. A buyer link (user id and the
// seller id it was made for) or a shop link that arrives before login waits and is replayed
// once, shortly after the login; a buyer link made for another seller is dropped. The JID to
// talk to comes from the IM server; then the merchant's presence goes to it directly and the
// chat window opens its conversation. At every login the module also takes the seller's
// instance, so that later links for this seller reach this program. It lives as long as the
// process: logout and exit leave it in place.
class QuickStartChat : public wxEvtHandler, public UiUpdateBase
{
public:
    static constexpr std::chrono::milliseconds DefaultReplayDelay{1000};

    // Without a manager (a host that is not the program) no instance is taken.
    explicit QuickStartChat(AppInstanceManager* instances);
    ~QuickStartChat() override;

    bool Update(UiParam* param) override;
    void Close() override;

    void StartBuyerChat(const wxString& userId, const wxString& sellerId);
    void StartSellerChat(const wxString& shopId);

    // Tests shorten it; takes effect at the next login.
    void SetReplayDelay(std::chrono::milliseconds delay) { replayDelay_ = delay; }
    const wxTimer& GetReplayTimer() const { return replayTimer_; }

private:
    void OnLoggedIn();
    void OnReplayTimer(wxTimerEvent& event);
    void OnHttpAnswer(IMsg* answer);
    void OnBuyerAnswer(IMsg* answer);
    void OnShopAnswer(IMsg* answer);
    void OpenConversation(const wxString& jid, const char* failureText);
    void PostLookup(int msgType, const wxString& address, const wxString& key, const wxString& value,
                    bool newBuyer);

    AppInstanceManager* instances_;
    wxString pendingShopId_;
    wxString pendingUserId_;
    wxString pendingSellerId_;
    wxTimer replayTimer_;
    std::chrono::milliseconds replayDelay_ = DefaultReplayDelay;
};
