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
        UiParam status(UI_TRAY_ICON, 5);
        status.AddParam("userjid", jid);
        icon->Update(&status);
    }

    void Send(int command)
    {
        UiParam param(UI_TRAY_ICON, command);
        icon->Update(&param);
    }

    std::shared_ptr<UserInfo> user;
    MainTaskBarIcon* icon = nullptr;
};
