/*
 * Gives the bus the module creators and a factory for the session, and hands that session back as
 * its concrete class.
 */
#include "app/ProgramAssembly.h"

#include <memory>

#include "app/AppDelegate.h"
#include "app/ModuleCatalogue.h"
#include "delegates/MainUi.h"

void ProgramAssembly::Install()
{
    MainUi::Assemble(ModuleCatalogue::Creators(),
                     [](MainUi* mainUi) { return std::make_unique<AppDelegate>(mainUi); });
}

AppDelegate& ProgramAssembly::Session()
{
    // The cast is unchecked: it holds because the factory passed in Install builds an AppDelegate.
    return static_cast<AppDelegate&>(MainUi::Instance()->GetSession());
}
