/*
 * Restores, tracks and stores the chat window's size. Apply() prefers a remembered size and
 * otherwise uses the stored settings, raised to the minimum; hiding, minimising and column changes
 * update the remembered size. The base minimum width is read once at construction, so the window's
 * minimum must be set before that.
 */
#include "chat/window/ChatWindowSize.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

#include "IMClient.h"
#include "UserSettings.h"

namespace
{
// The merchant's settings exist only once someone signed in; before that every key is absent.
int StoredSize(const wxString& key)
{
    // Zero stands for no usable size: nobody signed in, no such key, or a value that is not a
    // number.
    wxString value;
    long number = 0;
    if (!IMClient::Instance()->IsLoginSucceeded() || !UserSettings::Instance()->GetSetting(key, value))
        return 0;
    return value.ToLong(&number) ? static_cast<int>(number) : 0;
}
}

ChatWindowSize::ChatWindowSize(wxTopLevelWindow& window)
    : window_(window), baseMinWidth_(window.GetMinSize().GetWidth())
{
}

void ChatWindowSize::Remember(const wxSize& size)
{
    remembered_ = size;
    isRemembered_ = true;
}

void ChatWindowSize::Apply()
{
    if (isRemembered_)
    {
        window_.SetSize(remembered_);
        window_.Layout();
        return;
    }
    const wxSize minimum = window_.GetMinSize();
    // A stored height of 0 gives 600, while a stored 400 under a minimum of 498 gives 498.
    const int storedHeight = StoredSize("chatWndHeight");
    const wxSize size(std::max(StoredSize("chatWndWidth"), minimum.GetWidth()),
                      std::max(storedHeight > 0 ? storedHeight : FirstOpeningHeight, minimum.GetHeight()));
    window_.SetSize(size);
    window_.Layout();
    // From here on a size is remembered, so later calls return early and do not centre the window
    // again.
    Remember(window_.GetSize());
    window_.Centre(wxBOTH);
}

void ChatWindowSize::RememberOnHide()
{
    if (minimised_)
        return;
    const wxSize size = window_.GetSize();
    const wxSize minimum = window_.GetMinSize();
    const bool tooSmall = size.GetWidth() < minimum.GetWidth() || size.GetHeight() < minimum.GetHeight();
    Remember(tooSmall ? minimum : size);
}

void ChatWindowSize::ApplyColumnExtra(int columnExtra)
{
    // Only the difference from the previous extra is applied. On a wide enough screen, going from
    // 0 to 100 turns a width of 1024 into 1124, repeating 100 changes nothing, and 0 returns to
    // 1024.
    const int change = columnExtra - columnExtra_;
    columnExtra_ = columnExtra;
    const int display = wxDisplay::GetFromWindow(&window_);
    const int screenWidth =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry().GetWidth();
    const wxSize minimum(std::min(baseMinWidth_ + columnExtra_, screenWidth), window_.GetMinSize().GetHeight());
    const wxSize size(std::min(window_.GetSize().GetWidth() + change, screenWidth), window_.GetSize().GetHeight());
    // The minimum goes first, since a larger old minimum could block the shrinking.
    window_.SetMinSize(minimum);
    window_.SetSize(size);
    Remember(size);
    window_.Layout();
}

void ChatWindowSize::SetMinimised(bool minimised)
{
    minimised_ = minimised;
    if (minimised)
        Remember(window_.GetSize());
}

void ChatWindowSize::Store(int addedColumnWidth) const
{
    UserSettings* settings = UserSettings::Instance();
    settings->SetSetting("chatWndWidth", wxString::Format("%d", window_.GetSize().GetWidth() - addedColumnWidth));
    settings->SetSetting("chatWndHeight", wxString::Format("%d", window_.GetSize().GetHeight()));
}
