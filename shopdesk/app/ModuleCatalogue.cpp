#include "ModuleCatalogue.h"

#include "LoginDialog.h"
#include "UiModuleId.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new LoginDialog(top); }},
    };
}
