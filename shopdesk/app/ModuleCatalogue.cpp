#include "ModuleCatalogue.h"

#include "QuickStartStandIn.h"
#include "StartWindow.h"
#include "TessaroUiApp.h"
#include "UiModuleId.h"

std::map<int, ModuleFactory::Creator> ModuleCatalogue::Creators()
{
    return {
        {UI_LOGIN, [](wxWindow* top) -> UiUpdateBase* { return new StartWindow(top); }},
        {UI_QUICK_START, [](wxWindow*) -> UiUpdateBase* { return new QuickStartStandIn(TessaroUiApp::ProgramInstances()); }},
    };
}
