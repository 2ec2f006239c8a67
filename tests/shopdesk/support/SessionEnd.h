#pragma once

#include <filesystem>

#include <wx/app.h>

#include "AppFolders.h"
#include "DatabaseManager.h"
#include "IMClient.h"
#include "app/ModuleCatalogue.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "delegates/ISession.h"
#include "delegates/MainUi.h"

// Every module of the bus closes, as at the program's exit; a module never built is left alone.
inline void CloseEveryModule()
{
    for (int id = UI_CHAT_WINDOW; id <= UI_PUSH_NOTICES; ++id)
    {
        UiParam close({id, UI_CMD_CLOSE});
        MainUi::Instance()->Dispatch(&close);
    }
}

// The engine stopped and its stores closed; the next case's stores start empty, as a fresh
// start's do.
inline void ForgetEngineData()
{
    IMClient::Instance()->Stop();
    // Windows the modules destroyed go at idle time, before the bus is handed new modules.
    wxTheApp->ProcessIdle();
    DatabaseManager::Finalize();
    // The program's own folder only: the web engine keeps its storage beside it, and its
    // processes still write there.
    std::filesystem::remove_all(AppFolders::DataFolder());
}

// Ends a case as the program's exit does: every module of the bus closes, the windows with it,
// then the merchant logs out and the engine stops. The next case in the process builds its own
// modules and logs in with no stores, settings or logs of the program, as a fresh start does.
inline void EndSession()
{
    CloseEveryModule();
    MainUi::Instance()->GetSession().Logout();
    ForgetEngineData();
}

// Every module id is built by the program's own class again, as the program's start-up leaves
// the bus: a recording stand-in a case installed writes into that case's log, gone after it.
inline void RestoreProgramModules()
{
    for (const auto& [id, creator] : ModuleCatalogue::Creators())
        MainUi::Instance()->GetFactory().SetCreator(id, creator);
}
