#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The chat window's size: the merchant's stored size on the first opening, the size it had
// when hidden on every later one, and the extra width of a wider right column, taken from
// the base size so that switching columns back and forth never lets the window grow.
class ChatWindowSize
{
public:
    // The size of a first opening, before the merchant chose one; the window may shrink to its
    // minimum below it.
    static constexpr int FirstOpeningHeight = 600;

    // Takes the window's minimum size as the base.
    explicit ChatWindowSize(wxTopLevelWindow& window);

    // The window opens.
    void Apply();
    // The window hides: a minimised window keeps the size it had before.
    void RememberOnHide();
    void ApplyColumnExtra(int columnExtra);
    void SetMinimised(bool minimised);
    // Into the merchant's settings, without a column that is added again when it shows.
    void Store(int addedColumnWidth) const;

private:
    void Remember(const wxSize& size);

    wxTopLevelWindow& window_;
    wxSize remembered_;
    bool isRemembered_ = false;
    bool minimised_ = false;
    int baseMinWidth_;
    int columnExtra_ = 0;
};
