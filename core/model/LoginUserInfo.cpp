/*
 * Decides whether a remembered account may log in by itself.
 */
#include "LoginUserInfo.h"

namespace
{
const int autoLoginDays = 30;
}

bool LoginUserInfo::CanAutoLogin() const
{
    // A time that was never set is invalid and cannot be used in the subtraction below.
    if (!autoLogin_ || !lastLoginTime_.IsValid())
        return false;
    // GetDays drops the hours: 30 days 23 hours still passes, 31 days does not.
    return (wxDateTime::Now() - lastLoginTime_).GetDays() <= autoLoginDays;
}
