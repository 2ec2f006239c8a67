#include "AckManager.h"

void AckManager::Register(int key, IAckNotice* sender)
{
    handlers_.emplace(key, sender);
}

void AckManager::OnAck(const wxString& id)
{
    if (id.length() < 2)
        return;
    // The leading character is not checked: anything but a digit is routed as 0, where it can
    // only match a presence sent in that very second.
    const wxUniChar first = id[0];
    const int key = first >= '0' && first <= '9' ? static_cast<int>(first.GetValue() - '0') : 0;
    const auto handler = handlers_.find(key);
    if (handler == handlers_.end() || !handler->second)
        return;
    handler->second->OnAck(id.Mid(1));
}
