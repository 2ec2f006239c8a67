#include "ModuleCatalogue.h"

#include "StartWindow.h"
#include "UiModuleId.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new StartWindow(top); }},
    };
}
