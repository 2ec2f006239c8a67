#include "CurrentUserTokens.h"

#include <memory>

#include "UserManager.h"

namespace
{
// A copy of the pointer: the current user changes only at login and logout.
std::shared_ptr<UserInfo> CurrentUser()
{
    return UserManager::Instance()->GetCurrentUser();
}
}

wxString CurrentUserTokens::GetIMToken()
{
    const auto user = CurrentUser();
    return user ? user->GetIMToken() : wxString();
}

wxString CurrentUserTokens::GetPlatformToken()
{
    const auto user = CurrentUser();
    return user ? user->GetToken() : wxString();
}
