#include "delegates/MainUi.h"

#include <wx/app.h>

#include "app/AppDelegate.h"
#include "app/ModuleCatalogue.h"
#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UiUpdateBase.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/XmppUiDelegate.h"

MainUi* MainUi::Instance()
{
    static MainUi instance;
    return &instance;
}

MainUi::MainUi()
    : factory_(ModuleCatalogue::Creators()),
      httpDelegate_(std::make_unique<HttpUiDelegate>(this)),
      xmppDelegate_(std::make_unique<XmppUiDelegate>(this)),
      appDelegate_(std::make_unique<AppDelegate>(this))
{
}

MainUi::~MainUi()
{
    appDelegate_.reset();
    xmppDelegate_.reset();
    httpDelegate_.reset();
}

bool MainUi::Dispatch(UiParam* param)
{
    // No iterator into the registry outlives the lookup: a module may close itself, or build
    // other modules, inside its `Update`.
    UiUpdateBase* module = nullptr;
    const auto found = modules_.find(param->GetTarget());
    if (found != modules_.end())
        module = found->second;
    if (param->GetCommand() == UI_CMD_CREATE)
    {
        if (module)
            return false;
        module = CreateModule(param->GetTarget());
        if (!module)
            return false;
        modules_[param->GetTarget()] = module;
    }
    if (!module)
        return false;
    return module->Update(param);
}

void MainUi::RemoveModule(UiUpdateBase* module)
{
    const auto found = modules_.find(module->GetModuleId());
    if (found != modules_.end() && found->second == module)
        modules_.erase(found);
}

int MainUi::FilterEvent(wxEvent& event)
{
    for (int id : {UI_MAIN_BAR, UI_LOGIN, UI_CHAT_WINDOW})
        FilterEventOf(id, event);
    return FilterEventOf(UI_SETTINGS, event);
}

UiUpdateBase* MainUi::CreateModule(int id)
{
    if (id < UI_CHAT_WINDOW || id > UI_PUSH_NOTICES)
        return nullptr;
    return factory_.Create(id, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

int MainUi::FilterEventOf(int id, wxEvent& event)
{
    const auto found = modules_.find(id);
    return found == modules_.end() ? -1 : found->second->FilterEvent(event);
}
