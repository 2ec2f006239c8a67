#pragma once

#include "ThemeBitmap.h"

#include <functional>
#include <set>

#include <wx/string.h>

class MessageHistoryWindow;
class MessageImagePartBase;

// The pictures a conversation shows: cached ones at once, the others as a placeholder while
// their download runs (asked once per name however many messages name it), a failure
// picture that retries on a click, and the broken-image picture for what cannot be decoded.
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

    using Download = std::function<void(const wxString& name)>;

    ChatPictures(MessageHistoryWindow& view, Download download);

    // A message's pictures past its entry's bound are shown as their token text, never fetched.
    void Append(long item, const MessageImagePartBase& picture);
    void OnDownloaded(const wxString& name, bool succeeded);
    void Retry(const wxString& name);
    void ReplaceAnimation(const wxString& name);
    bool IsPending(const wxString& name) const { return pending_.count(name) > 0; }

    static int FailedSizeFor(int loadingSize);
    static int LoadingSizeFor(int failedSize);

private:
    void AppendPicture(long item, const wxString& name);
    void Request(const wxString& name);
    void ShowLoaded(const wxString& name);
    void ShowFailed(const wxString& name);
    int RecordedSize(const wxString& name) const;

    MessageHistoryWindow& view_;
    Download download_;
    std::set<wxString> pending_;
};
