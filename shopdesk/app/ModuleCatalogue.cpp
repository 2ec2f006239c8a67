#include "ModuleCatalogue.h"

#include "ChatDialog.h"
#include "StartWindow.h"
#include "UiModuleId.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_CHAT_WINDOW, [](wxWindow* top) -> UiUpdateBase* { return new ChatDialog(top); }},
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new StartWindow(top); }},
    };
}
