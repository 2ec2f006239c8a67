#include "chat/conversation/ChatPictures.h"

#include "IMClient.h"
#include "MessageHistoryWindow.h"
#include "MessageImagePartBase.h"
#include "MessageItem.h"
#include "MessageItemPartBase.h"
#include "PictureLimits.h"
#include "ThemeProvider.h"

namespace
{
wxBitmap PicturesTheme(int id)
{
    return ThemeProvider::Instance()->GetBitmap(ThemeBitmap(id));
}

// The picture as the history shows it; the store keeps pictures at that size already, so
// this is a copy of a small image, made here on the UI thread.
wxImage PicturesCached(const wxString& name)
{
    return IMClient::Instance()->GetImage(name, PictureLimits::ShownMaxWidth, PictureLimits::ShownMaxHeight);
}

size_t PicturesBytes(const wxSize& size)
{
    return static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
}
}

ChatPictures::ChatPictures(MessageHistoryWindow& view, Download download)
    : view_(view), download_(std::move(download))
{
}

void ChatPictures::Append(long item, const MessageImagePartBase& picture)
{
    const std::shared_ptr<MessageItem> entry = view_.FindItem(item);
    if (entry && !entry->HasRoomForPicture())
        view_.AppendText(item, picture.ToString(), false);
    else
        AppendPicture(item, picture.GetRemote());
}

void ChatPictures::AppendPicture(long item, const wxString& name)
{
    IMClient* client = IMClient::Instance();
    if (client->IsAnimation(name))
    {
        wxString path;
        wxAnimation animation;
        std::vector<int> delays;
        if (client->GetAnimation(name, path, animation, delays))
        {
            view_.AppendAnimations(item, name, path, animation, delays);
            view_.SetNewestPictureSizeType(item, SmallLoading);
            return;
        }
    }
    const wxImage cached = PicturesCached(name);
    if (cached.IsOk())
        AppendCached(item, name, cached.GetSize());
    else
    {
        if (!IsPending(name))
            Request(name);
        const wxBitmap loading = PicturesTheme(SmallLoading);
        view_.AppendBitmap(item, name, loading, loading);
        ++waiting_[name][item];
    }
    // The new picture's own part only: a walk over every entry for each picture of a message
    // cost the history's length times the message's pictures, and reset the size other
    // entries (a card's picture of the same address) had recorded.
    view_.SetNewestPictureSizeType(item, SmallLoading);
}

void ChatPictures::AppendCached(long item, const wxString& name, const wxSize& size)
{
    // The viewer decodes the file itself: no picture is kept at its own size.
    if (TakeRoom(item, size))
    {
        view_.AppendBitmap(item, name, wxBitmap(PicturesCached(name)), wxNullBitmap);
        return;
    }
    view_.AppendBitmap(item, name, PicturesTheme(OnDemand), wxNullBitmap);
    OpenOnClick(item, name);
}

void ChatPictures::ShowArrived(long item, const wxString& name, const wxSize& size, size_t count)
{
    if (!view_.FindItem(item))
        return;
    size_t kept = 0;
    while (kept < count && TakeRoom(item, size))
        ++kept;
    if (kept > 0)
        view_.ReplaceItemBitmaps(item, name, wxBitmap(PicturesCached(name)), wxNullBitmap, 0, kept);
    if (kept == count)
        return;
    view_.ReplaceItemBitmaps(item, name, PicturesTheme(OnDemand), wxNullBitmap, kept, count - kept);
    OpenOnClick(item, name);
}

void ChatPictures::OpenOnClick(long item, const wxString& name)
{
    // The file is on disk: the viewer decodes it when the merchant asks for it. A picture of the
    // same name shown in the entry opens it too, and still selects on a click.
    MessageHistoryWindow* view = &view_;
    view_.SetItemPartMouseLeftDownCallback(
        item, name, [view, name](MessageItemPartBase*) { view->ViewImageOf(name); }, -1, true);
}

bool ChatPictures::TakeRoom(long item, const wxSize& size)
{
    const size_t bytes = PicturesBytes(size);
    size_t& ofItem = heldByItem_[item];
    if (ofItem + bytes > MessageBytesMax || held_ + bytes > ConversationBytesMax)
        return false;
    ofItem += bytes;
    held_ += bytes;
    return true;
}

size_t ChatPictures::HeldBytes(long item) const
{
    const auto found = heldByItem_.find(item);
    return found == heldByItem_.end() ? 0 : found->second;
}

void ChatPictures::Forget()
{
    waiting_.clear();
    heldByItem_.clear();
    held_ = 0;
}

void ChatPictures::OnDownloaded(const wxString& name, bool succeeded)
{
    // The view may outlive this object (a panel's helpers go first): the queued call checks.
    if (outcomes_.empty())
        view_.CallAfter([this, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired())
                ShowOutcomes();
        });
    outcomes_.emplace_back(name, succeeded);
}

void ChatPictures::ShowOutcomes()
{
    const bool atBottom = view_.AtBottom();
    std::vector<std::pair<wxString, bool>> outcomes;
    outcomes.swap(outcomes_);
    for (const auto& [name, succeeded] : outcomes)
        ShowOutcome(name, succeeded);
    if (atBottom)
        view_.ScrollToBottom();
}

void ChatPictures::ShowOutcome(const wxString& name, bool succeeded)
{
    if (!succeeded)
        ShowFailed(name);
    else if (IMClient::Instance()->IsAnimation(name))
        ReplaceAnimation(name);
    else
        ShowLoaded(name);
    pending_.erase(name);
}

void ChatPictures::ShowLoaded(const wxString& name)
{
    const auto waiting = waiting_.find(name);
    const std::map<long, size_t> items = waiting == waiting_.end() ? std::map<long, size_t>() : waiting->second;
    if (waiting != waiting_.end())
        waiting_.erase(waiting);
    const wxImage cached = PicturesCached(name);
    if (!cached.IsOk())
    {
        view_.ReplaceBitmaps(name, PicturesTheme(Broken), wxNullBitmap);
        return;
    }
    for (const auto& [item, count] : items)
        ShowArrived(item, name, cached.GetSize(), count);
}

void ChatPictures::ShowFailed(const wxString& name)
{
    const int failed = FailedSizeFor(RecordedSize(name));
    view_.SetReplaceBitmapSizeType(name, failed);
    const wxBitmap picture = PicturesTheme(failed);
    view_.ReplaceBitmaps(name, picture, picture);
    view_.SetItemMouseLeftDownCallback(
        name, [this](MessageItemPartBase* part) { Retry(part->GetSource()); }, 1, false);
}

void ChatPictures::Retry(const wxString& name)
{
    if (name.empty())
        return;
    const int loading = LoadingSizeFor(RecordedSize(name));
    view_.SetReplaceBitmapSizeType(name, loading);
    const wxBitmap picture = PicturesTheme(loading);
    view_.ReplaceBitmaps(name, picture, picture);
    Request(name);
}

void ChatPictures::ReplaceAnimation(const wxString& name)
{
    wxString path;
    wxAnimation animation;
    std::vector<int> delays;
    if (IMClient::Instance()->GetAnimation(name, path, animation, delays))
        view_.ReplaceAnimations(name, path, animation, delays);
}

void ChatPictures::Request(const wxString& name)
{
    pending_.insert(name);
    if (download_)
        download_(name);
}

int ChatPictures::RecordedSize(const wxString& name) const
{
    int size = 0;
    return view_.GetReplaceBitmapSizeType(name, size) ? size : 0;
}

int ChatPictures::FailedSizeFor(int loadingSize)
{
    if (loadingSize == MediumLoading)
        return MediumFailed;
    if (loadingSize == LargeLoading)
        return LargeFailed;
    return SmallFailed;
}

int ChatPictures::LoadingSizeFor(int failedSize)
{
    if (failedSize == MediumFailed)
        return MediumLoading;
    if (failedSize == LargeFailed)
        return LargeLoading;
    return SmallLoading;
}
