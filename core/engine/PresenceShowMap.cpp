/*
 * Turns a chosen state into its show value: 3 stays 3, 7 gives 1.
 */
#include "PresenceShowMap.h"

namespace
{
const int BusyUserStatus = 8;
}

int PresenceShowMap::ShowOf(int userStatus)
{
    if (userStatus >= 1 && userStatus <= 6)
        return userStatus;
    if (userStatus == BusyUserStatus)
        return DoNotDisturb;
    return Offline;
}
