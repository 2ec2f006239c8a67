/*
 * Maps the show number to a Chinese label; 2 and 3 share one, as do 5 and 6, and numbers outside 1
 * to 6 give an empty text.
 */
#include "XmppPresenceStatus.h"

namespace CoreXmpp
{
XmppPresenceStatus::XmppPresenceStatus(int show)
    : show_(show)
{
}

std::wstring XmppPresenceStatus::GetStatusText() const
{
    switch (show_)
    {
    case 1: return L"离线";
    case 2:
    case 3: return L"离开";
    case 4: return L"忙碌";
    case 5:
    case 6: return L"在线";
    default: return std::wstring();
    }
}
}
