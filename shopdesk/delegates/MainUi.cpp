#include "delegates/MainUi.h"

#include <algorithm>
#include <stdexcept>

#include <wx/app.h>

#include "bus/UiCommand.h"
#include "bus/UiModuleId.h"
#include "bus/UiParam.h"
#include "bus/UiUpdateBase.h"
#include "delegates/HttpUiDelegate.h"
#include "delegates/ISession.h"
#include "delegates/XmppUiDelegate.h"

MainUi::Assembly& MainUi::Assembled()
{
    static Assembly assembly;
    return assembly;
}

void MainUi::Assemble(std::map<int, ModuleFactory::Creator> catalogue, SessionMaker makeSession)
{
    Assembled() = Assembly{std::move(catalogue), std::move(makeSession)};
}

MainUi* MainUi::Instance()
{
    static MainUi instance;
    return &instance;
}

MainUi::MainUi()
    : factory_(Assembled().catalogue),
      httpDelegate_(std::make_unique<HttpUiDelegate>(this)),
      xmppDelegate_(std::make_unique<XmppUiDelegate>(this))
{
    if (!Assembled().makeSession)
        throw std::logic_error("the UI bus was used before the program handed it its modules");
    session_ = Assembled().makeSession(this);
}

MainUi::~MainUi()
{
    session_.reset();
    xmppDelegate_.reset();
    httpDelegate_.reset();
}

bool MainUi::Dispatch(UiParam* param)
{
    if (IsDeferred(param->GetTarget()) && !BuildDeferred(*param))
        return false;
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

bool MainUi::Send(UiAddress address)
{
    UiParam param(address);
    return Dispatch(&param);
}

void MainUi::DeferModules(std::vector<int> ids)
{
    deferred_ = std::move(ids);
}

bool MainUi::IsDeferred(int id) const
{
    return std::find(deferred_.begin(), deferred_.end(), id) != deferred_.end();
}

bool MainUi::BuildDeferred(const UiParam& param)
{
    const int target = param.GetTarget();
    if (param.GetCommand() == UI_CMD_CLOSE)
    {
        ForgetDeferred(target);
        return false;
    }
    BuildDeferredBefore(target);
    if (param.GetCommand() == UI_CMD_CREATE)
        return true;
    Send({target, UI_CMD_CREATE});
    return IsRegistered(target);
}

void MainUi::BuildDeferredBefore(int id)
{
    const auto at = std::find(deferred_.begin(), deferred_.end(), id);
    const std::vector<int> before(deferred_.begin(), at);
    deferred_.erase(deferred_.begin(), at == deferred_.end() ? at : at + 1);
    for (int earlier : before)
        Send({earlier, UI_CMD_CREATE});
}

void MainUi::ForgetDeferred(int id)
{
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), id), deferred_.end());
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
