#include "chat/model/ColleagueName.h"

#include "UserInfo.h"

wxString ColleagueName::Of(const UserInfo& colleague)
{
    if (!colleague.GetNickName().empty())
        return colleague.GetNickName();
    if (!colleague.GetUserNameInTeam().empty())
        return colleague.GetUserNameInTeam();
    const wxString account = colleague.GetUserAccount();
    if (!account.empty())
        return account.Find(':') == wxNOT_FOUND ? account : account.AfterFirst(':');
    return colleague.GetUserJid();
}
