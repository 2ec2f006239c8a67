/*
 * Maps two menu ids to the send-key flag, leaving it unchanged for other ids, and words the
 * matching tooltip.
 */
#include "chat/window/ChatEnterMode.h"

bool ChatEnterMode::TakeMenuChoice(int menuId)
{
    if (menuId == MenuEnterSends)
        flag_ = 0;
    else if (menuId == MenuCtrlEnterSends)
        flag_ = 1;
    else
        return false;
    return true;
}

wxString ChatEnterMode::Tooltip() const
{
    return wxString::FromUTF8(flag_ == 0 ? "按Enter键发送消息，按Ctrl+Enter键换行" : "按Ctrl+Enter键发送消息，按Enter键换行");
}
