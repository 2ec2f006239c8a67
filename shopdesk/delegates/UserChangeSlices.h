#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_set>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

// Users whose records changed, gathered from the engine's threads and handed to the UI thread
// in slices of a few milliseconds: a login that fills in 20,000 contacts lets the merchant's
// input and the paints through between slices. A user who changes again before its turn is
// handed over once, in its first place.
class UserChangeSlices : public wxEvtHandler
{
public:
    using Handler = std::function<void(const wxString& jid)>;
    static constexpr std::chrono::milliseconds DefaultSlice{8};

    explicit UserChangeSlices(Handler handler, std::chrono::milliseconds slice = DefaultSlice);
    ~UserChangeSlices() override;
    UserChangeSlices(const UserChangeSlices&) = delete;
    UserChangeSlices& operator=(const UserChangeSlices&) = delete;

    // Any thread.
    void Add(const wxString& jid);
    // UI thread: hands users over until the slice is used up; true when more wait.
    bool HandOverSlice();

private:
    void OnWake(wxThreadEvent& event);
    void OnTimer(wxTimerEvent& event);
    void HandOverAndContinue();
    // The next user, or false when none waits (the next Add wakes the UI thread again).
    bool TakeNext(wxString& jid);

    Handler handler_;
    std::chrono::milliseconds slice_;
    wxTimer timer_;
    std::mutex mutex_;
    std::deque<wxString> waiting_;
    std::unordered_set<wxString> queued_;
    bool awake_ = false;
};
