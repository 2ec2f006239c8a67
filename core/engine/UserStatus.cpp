/*
 * Builds one presence value from a state, jid and id.
 */
#include "UserStatus.h"

UserStatus::UserStatus(Status status, const wxString& jid, const wxString& id)
    : status_(status), jid_(jid), id_(id)
{
}
