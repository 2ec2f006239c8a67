#include "ModuleCatalogue.h"

#include "MessageCenterDialog.h"
#include "MessagePushManager.h"
#include "StartWindow.h"
#include "UiModuleId.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new StartWindow(top); }},
        {UI_MESSAGE_CENTER, [](wxWindow*) -> UiUpdateBase* { return new MessageCenterDialog(); }},
        {UI_PUSH_NOTICES, [](wxWindow*) -> UiUpdateBase* { return new MessagePushManager(); }},
    };
}
