/*
 * Gives a new message its default id, the current Unix time in seconds as decimal text.
 */
#include "IqMessage.h"

#include <wx/datetime.h>

IqMessage::IqMessage()
    : uid_(wxString::Format("%lld", static_cast<long long>(wxDateTime::GetTimeNow())))
{
}
