#pragma once

#include "HttpTestServer.h"
#include "MerchantSettingsStore.h"

// The IM server's merchant settings: the distribution among the team, keyword replies,
// notice settings, and saving them and the user settings, all answered by the store.
class SettingsReplies
{
public:
    // `store` must outlive the server.
    static void Install(HttpTestServer& imServer, MerchantSettingsStore& store);
};
