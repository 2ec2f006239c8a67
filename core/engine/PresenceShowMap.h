#pragma once

// The presence show value written for each state the user can choose.
class PresenceShowMap
{
public:
    enum Show
    {
        Offline = 1,
        DoNotDisturb = 4,
    };

    // 1 to 6 as they are, 8 (busy) as do-not-disturb, anything else offline.
    static int ShowOf(int userStatus);
};
