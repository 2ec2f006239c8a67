#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_set>

#include <wx/string.h>

#include "delegates/SlicedHandOver.h"

// Users whose records changed, gathered from the engine's threads and handed to the UI thread
// in slices: a login that fills in 20,000 contacts lets the merchant's input and the paints
// through between slices. A user who changes again before its turn is handed over once, in its
// first place.
class UserChangeSlices : public SlicedHandOver
{
public:
    using Handler = std::function<void(const wxString& jid)>;

    explicit UserChangeSlices(Handler handler, std::chrono::milliseconds slice = DefaultSlice);

    // Any thread.
    void Add(const wxString& jid);

private:
    bool HandOverNext() override;
    // The next user, or false when none waits (the next Add wakes the UI thread again).
    bool TakeNext(wxString& jid);

    Handler handler_;
    std::mutex mutex_;
    std::deque<wxString> waiting_;
    std::unordered_set<wxString> queued_;
};
