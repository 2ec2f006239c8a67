/*
 * Routes each message to the module registered under its target id and returns that module's
 * answer. A deferred target takes a detour: its first message builds it, after the modules listed
 * before it, unless the message is a close or may wait behind others already held. Creates go
 * through the factory into the registry, which holds bare pointers and does not delete modules.
 * The modules and the session maker must be assembled before the first `Instance()`, because the
 * constructor uses both.
 */
#include "delegates/MainUi.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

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
    // Takes effect only before the first `Instance()`: the constructor builds the factory and the
    // session from it once.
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
    // A throw here leaves the static in `Instance()` unconstructed, so a later call runs the
    // constructor again.
    if (!Assembled().makeSession)
        throw std::logic_error("the UI bus was used before the program handed it its modules");
    // Made last, so the maker receives a bus whose delegates and caches already exist.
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
    const int target = param->GetTarget();
    if (!IsDeferred(target))
        return Deliver(param);
    if (param->GetCommand() == UI_CMD_CLOSE)
    {
        ForgetDeferred(target);
        return false;
    }
    if (IsHolding(target) && CanWait(*param))
    {
        // Held only behind an earlier message for the same module, so it cannot overtake that one.
        // The sender gets true although the module has not seen it yet.
        held_.push_back(*param);
        return true;
    }
    // The sender's own create builds the module, so whatever it carries reaches the module; a bare
    // create would lose it.
    if (param->GetCommand() == UI_CMD_CREATE)
        return BuildDeferred(target, param);
    return BuildDeferred(target, nullptr) && Deliver(param);
}

bool MainUi::Deliver(UiParam* param)
{
    // No iterator into the registry outlives the lookup: a module may close itself, or build
    // other modules, inside its `Update`.
    UiUpdateBase* module = nullptr;
    const auto found = modules_.find(param->GetTarget());
    if (found != modules_.end())
        module = found->second;
    if (param->GetCommand() == UI_CMD_CREATE)
    {
        // A second create is refused, and the existing module is not told of it.
        if (module)
            return false;
        module = CreateModule(param->GetTarget());
        if (!module)
            return false;
        // Registered before `Update`, so that messages sent to this id while the module handles
        // its create already find it.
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
    // Messages held under the old list are dropped. An idle call still pending then finds nothing
    // to deliver.
    held_.clear();
}

void MainUi::PostWhenIdle(UiAddress address)
{
    if (!IsDeferred(address.GetTarget()))
    {
        Send(address);
        return;
    }
    // Read before the message is added: only the first one held schedules a call, so two posts in
    // a row share one.
    const bool idleCallPending = !held_.empty();
    held_.emplace_back(address);
    if (idleCallPending)
        return;
    if (wxTheApp)
        wxTheApp->CallAfter([this] { DeliverAllHeld(); });
    else
        DeliverAllHeld();
}

void MainUi::DeliverAllHeld()
{
    // Building a module delivers its held messages and those of the modules deferred before it.
    while (!held_.empty())
        BuildDeferred(held_.front().GetTarget(), nullptr);
}

bool MainUi::IsHolding(int id) const
{
    return std::any_of(held_.begin(), held_.end(), [id](const UiParam& param) { return param.GetTarget() == id; });
}

// Notices whose texts say all and whose sender reads no answer. A subclass points at data on
// its sender's stack and cannot wait.
bool MainUi::CanWait(const UiParam& param)
{
    // The exact type is compared because `held_` stores plain `UiParam` copies, which would cut a
    // subclass down to its base.
    if (typeid(param) != typeid(UiParam))
        return false;
    switch (param.GetCommand())
    {
    case UI_CMD_USER_CHANGED:
    case UI_CMD_SEND_STATE:
    case UI_CMD_USER_STATUS:
    case UI_CMD_USER_INFO:
    case UI_CMD_LOGGED_IN:
    case UI_CMD_LOGGED_OUT:
    case UI_CMD_DISCONNECTED:
    case UI_CMD_RECONNECTED:
        return true;
    default:
        return false;
    }
}

bool MainUi::IsDeferred(int id) const
{
    return std::find(deferred_.begin(), deferred_.end(), id) != deferred_.end();
}

bool MainUi::BuildDeferred(int id, UiParam* create)
{
    const auto at = std::find(deferred_.begin(), deferred_.end(), id);
    const std::vector<int> before(deferred_.begin(), at);
    // With a, b and c deferred and b asked for, `before` is a, and only c stays deferred. The
    // entries go before anything is built, so that messages sent during the build are delivered
    // directly and do not start it again.
    deferred_.erase(deferred_.begin(), at == deferred_.end() ? at : at + 1);
    for (int earlier : before)
        BuildModule(earlier);
    if (!create)
        return BuildModule(id);
    // The create comes first, then what waited for the module; the caller still gets the create's
    // answer.
    const bool answer = Deliver(create);
    DeliverHeld(id);
    return answer;
}

bool MainUi::BuildModule(int id)
{
    Send({id, UI_CMD_CREATE});
    DeliverHeld(id);
    // The registry decides, not the create's answer, and only after the held messages, since
    // handling one may have removed the module.
    return IsRegistered(id);
}

void MainUi::DeliverHeld(int id)
{
    std::vector<UiParam> mine;
    std::vector<UiParam> others;
    for (UiParam& param : held_)
        (param.GetTarget() == id ? mine : others).push_back(std::move(param));
    // The list is settled before dispatching, because a module's `Update` may hold further
    // messages or build others, changing `held_` during the loop. Both parts keep their order.
    held_ = std::move(others);
    for (UiParam& param : mine)
        Dispatch(&param);
}

void MainUi::ForgetDeferred(int id)
{
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), id), deferred_.end());
    // A message left behind would build the forgotten module at the next idle call.
    held_.erase(std::remove_if(held_.begin(), held_.end(), [id](const UiParam& param) { return param.GetTarget() == id; }),
                held_.end());
}

void MainUi::RemoveModule(UiUpdateBase* module)
{
    const auto found = modules_.find(module->GetModuleId());
    // The pointer is compared too, so a module on its way out cannot remove a successor registered
    // under the same id.
    if (found != modules_.end() && found->second == module)
        modules_.erase(found);
}

int MainUi::FilterEvent(wxEvent& event)
{
    for (int id : {UI_MAIN_BAR, UI_LOGIN, UI_CHAT_WINDOW})
        FilterEventOf(id, event);
    // Only this answer counts; the three before it are discarded. Without the module it is -1,
    // which tells wx to process the event as usual.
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
