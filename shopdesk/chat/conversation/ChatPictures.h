#pragma once

#include "ThemeBitmap.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class MessageHistoryWindow;
class MessageImagePartBase;

// The pictures a conversation shows: cached ones at once, the others as a placeholder while
// their download runs (asked once per name however many messages name it), a failure
// picture that retries on a click, and the broken-image picture for what cannot be decoded.
// What one message and the whole conversation keep decoded is bounded; a picture past either
// bound shows a placeholder that opens it in the viewer on a click.
class ChatPictures
{
public:
    // Theme pictures by size: loading placeholders, then the failure pictures.
    static constexpr int SmallLoading = int(ThemeBitmap::LoadingLarge);
    static constexpr int MediumLoading = int(ThemeBitmap::LoadingMedium);
    static constexpr int LargeLoading = int(ThemeBitmap::LoadingSmall);
    static constexpr int SmallFailed = int(ThemeBitmap::LoadFailedLarge);
    static constexpr int MediumFailed = int(ThemeBitmap::LoadFailedMedium);
    static constexpr int LargeFailed = int(ThemeBitmap::LoadFailedSmall);
    static constexpr int Broken = int(ThemeBitmap::BrokenPicture);
    static constexpr int OnDemand = int(ThemeBitmap::PictureOnDemand);

    // Pixels kept decoded, four bytes each: fifty pictures of the largest shown size in one
    // message, two hundred in a conversation.
    static constexpr size_t MessageBytesMax = 12'000'000;
    static constexpr size_t ConversationBytesMax = 48'000'000;

    using Download = std::function<void(const wxString& name)>;

    ChatPictures(MessageHistoryWindow& view, Download download);

    // A message's pictures past its entry's bound are shown as their token text, never fetched.
    void Append(long item, const MessageImagePartBase& picture);
    // Outcomes are shown together on the next turn of the event loop: the arrivals of one
    // message's pictures lay the history out once, not once each.
    void OnDownloaded(const wxString& name, bool succeeded);
    bool HasQueuedOutcomes() const { return !outcomes_.empty(); }
    void Retry(const wxString& name);
    void ReplaceAnimation(const wxString& name);
    bool IsPending(const wxString& name) const { return pending_.count(name) > 0; }
    // The history was emptied: nothing it showed is held any more.
    void Forget();

    size_t HeldBytes() const { return held_; }
    size_t HeldBytes(long item) const;

    static int FailedSizeFor(int loadingSize);
    static int LoadingSizeFor(int failedSize);

private:
    void AppendPicture(long item, const wxString& name);
    void ShowOutcomes();
    void ShowOutcome(const wxString& name, bool succeeded);
    void Request(const wxString& name);
    void ShowLoaded(const wxString& name);
    void ShowFailed(const wxString& name);
    // Appends the cached picture to `item`, or the placeholder that opens it when a bound is met.
    void AppendCached(long item, const wxString& name, const wxSize& size);
    // The `count` pictures of `name` waiting in `item`: as many as the bounds allow show it, the
    // rest the placeholder that opens it.
    void ShowArrived(long item, const wxString& name, const wxSize& size, size_t count);
    void OpenOnClick(long item, const wxString& name);
    bool TakeRoom(long item, const wxSize& size);
    int RecordedSize(const wxString& name) const;

    MessageHistoryWindow& view_;
    Download download_;
    std::set<wxString> pending_;
    // The entries that wait for each name's picture, with how many of its pictures each shows.
    std::map<wxString, std::map<long, size_t>> waiting_;
    std::map<long, size_t> heldByItem_;
    size_t held_ = 0;
    std::vector<std::pair<wxString, bool>> outcomes_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
