#pragma once

#include <wx/string.h>

// The key that sends a message in every conversation panel: Enter (flag 0) or Ctrl+Enter
// (flag 1), as the merchant picks it from a panel's menu.
class ChatEnterMode
{
public:
    static constexpr int MenuEnterSends = 10012;
    static constexpr int MenuCtrlEnterSends = 10013;

    // False for a menu entry that is no send-key choice.
    bool TakeMenuChoice(int menuId);
    int Flag() const { return flag_; }
    // The editor counts the other way round: 1 sends with Enter, 0 with Ctrl+Enter.
    int EditorMode() const { return flag_ == 0 ? 1 : 0; }
    wxString Tooltip() const;

private:
    int flag_ = 0;
};
