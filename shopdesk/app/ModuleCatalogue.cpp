#include "ModuleCatalogue.h"

#include "MainBarDialog.h"
#include "StartWindow.h"
#include "UiModuleId.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_MAIN_BAR, [](wxWindow* top) -> UiUpdateBase* { return new MainBarDialog(top); }},
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new StartWindow(top); }},
    };
}
