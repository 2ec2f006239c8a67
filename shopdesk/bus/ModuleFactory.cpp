/*
 * Looks up the creator of a module id, runs it, and stamps the new module with that id before the
 * caller receives it.
 */
#include "bus/ModuleFactory.h"

#include "EncryptedLogger.h"
#include "bus/UiUpdateBase.h"

ModuleFactory::ModuleFactory(std::map<int, Creator> creators) : creators_(std::move(creators))
{
}

UiUpdateBase* ModuleFactory::Create(int id, wxWindow* topWindow) const
{
    const auto found = creators_.find(id);
    if (found == creators_.end())
        return nullptr;
    // A module that fails to build costs only itself: the exception is logged and the caller gets
    // nullptr, as for an unknown id.
    try
    {
        UiUpdateBase* module = found->second(topWindow);
        if (module)
            module->SetModuleId(id);
        return module;
    }
    catch (const std::exception& error)
    {
        EncryptedLogger("MainUi").Warn(wxString::Format("module %d could not be built: ", id) + wxString::FromUTF8(error.what()));
        return nullptr;
    }
}

void ModuleFactory::SetCreator(int id, Creator creator)
{
    if (creator)
        creators_[id] = std::move(creator);
    else
        creators_.erase(id);
}
