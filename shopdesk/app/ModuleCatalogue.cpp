#include "ModuleCatalogue.h"

#include "ChatDialog.h"
#include "IMMiscellaneous.h"
#include "LoginDialog.h"
#include "MainBarDialog.h"
#include "MainTaskBarIcon.h"
#include "MessageCenterDialog.h"
#include "MessagePushManager.h"
#include "QuickStartChat.h"
#include "SettingsDialog.h"
#include "TessaroUiApp.h"
#include "UiModuleId.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_CHAT_WINDOW, [](wxWindow* top) -> UiUpdateBase* { return new ChatDialog(top); }},
        {UI_SETTINGS, [](wxWindow* top) -> UiUpdateBase* { return new SettingsDialog(top); }},
        {UI_MAIN_BAR, [](wxWindow* top) -> UiUpdateBase* { return new MainBarDialog(top); }},
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new LoginDialog(top); }},
        {UI_TRAY_ICON, [](wxWindow*) -> UiUpdateBase* { return new MainTaskBarIcon(); }},
        {UI_QUICK_START, [](wxWindow*) -> UiUpdateBase* { return new QuickStartChat(TessaroUiApp::ProgramInstances()); }},
        {UI_MISCELLANEOUS, [](wxWindow*) -> UiUpdateBase* { return new IMMiscellaneous(); }},
        {UI_MESSAGE_CENTER, [](wxWindow*) -> UiUpdateBase* { return new MessageCenterDialog(); }},
        {UI_PUSH_NOTICES, [](wxWindow*) -> UiUpdateBase* { return new MessagePushManager(); }},
    };
}
