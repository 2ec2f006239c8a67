#include "app/ModuleCatalogue.h"

#include "app/IMMiscellaneous.h"
#include "app/QuickStartChat.h"
#include "app/TessaroUiApp.h"
#include "bus/UiModuleId.h"
#include "chat/window/ChatDialog.h"
#include "login/LoginDialog.h"
#include "mainbar/MainBarDialog.h"
#include "mainbar/MainTaskBarIcon.h"
#include "mainbar/MessageCenterDialog.h"
#include "mainbar/MessagePushManager.h"
#include "settings/SettingsDialog.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_CHAT_WINDOW, [](wxWindow* top) -> UiUpdateBase* { return new ChatDialog(top); }},
        {UI_SETTINGS, [](wxWindow* top) -> UiUpdateBase* { return new SettingsDialog(top); }},
        // The bar is the program's top window and lives until exit: it takes no parent, also
        // when something builds it while the login window is up (which it would go down with).
        {UI_MAIN_BAR, [](wxWindow*) -> UiUpdateBase* { return new MainBarDialog(nullptr); }},
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new LoginDialog(top); }},
        {UI_TRAY_ICON, [](wxWindow*) -> UiUpdateBase* { return new MainTaskBarIcon(); }},
        {UI_QUICK_START, [](wxWindow*) -> UiUpdateBase* { return new QuickStartChat(TessaroUiApp::ProgramInstances()); }},
        {UI_MISCELLANEOUS, [](wxWindow*) -> UiUpdateBase* { return new IMMiscellaneous(); }},
        {UI_MESSAGE_CENTER, [](wxWindow*) -> UiUpdateBase* { return new MessageCenterDialog(); }},
        {UI_PUSH_NOTICES, [](wxWindow*) -> UiUpdateBase* { return new MessagePushManager(); }},
    };
}
