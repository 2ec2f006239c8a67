#include "CurrentUserTokens.h"

wxString CurrentUserTokens::GetIMToken()
{
    return wxString();
}

wxString CurrentUserTokens::GetPlatformToken()
{
    return wxString();
}
