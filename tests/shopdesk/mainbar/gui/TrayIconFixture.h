/*
 * Sets up a signed-in user and a tray icon that receives its updates by direct calls, so a case
 * controls exactly what the icon hears. ShowPresence changes the user first and then notifies the
 * icon.
 */
#pragma once

#include "MainBarTestSupport.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "mainbar/MainTaskBarIcon.h"

#include <memory>

// The icon of a signed-in user, not registered on the bus; the bus modules record.
inline constexpr const char* SignedInJid = "demo@im.korvex.test";

class TrayIconTest : public MainBarTest
{
protected:
    void SetUp() override
    {
        MainBarTest::SetUp();
        user = std::make_shared<UserInfo>(SignedInJid);
        UserManager::Instance()->SetCurrentUser(user);
        icon = new MainTaskBarIcon();
    }

    void TearDown() override
    {
        icon->Close();
        UserManager::Instance()->SetCurrentUser(nullptr);
        MainBarTest::TearDown();
    }

    void ShowPresence(int show, const char* jid = SignedInJid)
    {
        user->SetXmppShow(show);
        UiParam status({UI_TRAY_ICON, UI_CMD_USER_STATUS});
        // A different JID announces somebody else's status, although the presence value is still
        // set on the signed-in user.
        status.AddParam("userjid", jid);
        icon->Update(&status);
    }

    void Send(UiAddress address)
    {
        UiParam param(address);
        icon->Update(&param);
    }

    std::shared_ptr<UserInfo> user;
    MainTaskBarIcon* icon = nullptr;
};
