/*
 * Puts pictures into history entries and keeps them current while their files are downloaded. A
 * picture in the engine's cache is shown at once; otherwise a loading bitmap stands in under the
 * same name and the download callback is started. OnDownloaded later replaces everything shown
 * under that name with the picture, the animation or a failure bitmap that can be clicked to
 * retry. The size type recorded in the view links these steps, so that a placeholder keeps its
 * size class.
 */
#include "chat/ChatPictures.h"

#include "IMClient.h"
#include "MessageHistoryWindow.h"
#include "MessageImagePartBase.h"
#include "MessageItem.h"
#include "MessageItemPartBase.h"
#include "ThemeProvider.h"


namespace
{
const int PicturesMaxWidth = 300;
const int PicturesMaxHeight = 200;

wxBitmap PicturesTheme(int id)
{
    return ThemeProvider::Instance()->GetBitmap(ThemeBitmap(id));
}

// Bitmaps are made here, on the UI thread; the engine's cache hands out images.
bool PicturesCached(const wxString& name, wxBitmap& shown, wxBitmap& full)
{
    wxImage unscaled;
    const wxImage scaled = IMClient::Instance()->GetImage(name, PicturesMaxWidth, PicturesMaxHeight, &unscaled);
    if (!scaled.IsOk())
        return false;
    shown = wxBitmap(scaled);
    // Without an unscaled image the scaled one serves for both, so the caller always gets two
    // usable bitmaps on success.
    full = unscaled.IsOk() ? wxBitmap(unscaled) : shown;
    return true;
}
}

ChatPictures::ChatPictures(MessageHistoryWindow& view, Download download)
    : view_(view), download_(std::move(download))
{
}

void ChatPictures::Append(long item, const MessageImagePartBase& picture)
{
    const std::shared_ptr<MessageItem> entry = view_.FindItem(item);
    // An entry with no room left gets the picture as text. An entry that is not found still goes
    // to AppendPicture.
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
        // An animation that cannot be read yet falls through to the bitmap path, which shows the
        // loading picture and requests the file.
        if (client->GetAnimation(name, path, animation, delays))
        {
            view_.AppendAnimations(item, name, path, animation, delays);
            view_.SetNewestPictureSizeType(item, SmallLoading);
            return;
        }
    }
    wxBitmap shown;
    wxBitmap full;
    if (PicturesCached(name, shown, full))
        view_.AppendBitmap(item, name, shown, full);
    else
    {
        // A name already on its way is not requested twice. Two entries with the same picture
        // share one download, since the answer replaces bitmaps by name.
        if (!IsPending(name))
            Request(name);
        const wxBitmap loading = PicturesTheme(SmallLoading);
        view_.AppendBitmap(item, name, loading, loading);
    }
    // The new picture's own part only: a walk over every entry for each picture of a message
    // cost the history's length times the message's pictures, and reset the size other
    // entries (a card's picture of the same address) had recorded.
    view_.SetNewestPictureSizeType(item, SmallLoading);
}

void ChatPictures::OnDownloaded(const wxString& name, bool succeeded)
{
    // Has to be read before the replacement, which can change the height of entries and so move
    // the view away from the bottom.
    const bool atBottom = view_.AtBottom();
    if (!succeeded)
        ShowFailed(name);
    else if (IMClient::Instance()->IsAnimation(name))
        ReplaceAnimation(name);
    else
        ShowLoaded(name);
    if (atBottom)
        view_.ScrollToBottom();
    // Cleared on failure too, or a later entry with this name would wait for a download that
    // nobody starts.
    pending_.erase(name);
}

void ChatPictures::ShowLoaded(const wxString& name)
{
    wxBitmap shown;
    wxBitmap full;
    if (PicturesCached(name, shown, full))
        view_.ReplaceBitmaps(name, shown, full);
    else
        view_.ReplaceBitmaps(name, PicturesTheme(Broken), wxNullBitmap);
}

void ChatPictures::ShowFailed(const wxString& name)
{
    // The recorded size has to be read before it is overwritten. MediumLoading becomes
    // MediumFailed here, and Retry turns it back into MediumLoading.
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
    // Records the loading size again before the request, so that a second failure finds the right
    // size class.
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
    // If the animation cannot be read, the placeholder stays as it is.
    if (IMClient::Instance()->GetAnimation(name, path, animation, delays))
        view_.ReplaceAnimations(name, path, animation, delays);
}

void ChatPictures::Request(const wxString& name)
{
    // Marked before the callback runs, so a callback that reports back at once finds the name and
    // its entry is erased properly.
    pending_.insert(name);
    if (download_)
        download_(name);
}

int ChatPictures::RecordedSize(const wxString& name) const
{
    int size = 0;
    // A name without a record gives 0; both mappings below turn any value they do not list into
    // the small size.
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
