/*
 * Takes the program instance for the logged-in seller when the login command arrives, and removes
 * itself from the bus on the close command; other commands are answered false.
 */
#include "QuickStartStandIn.h"

#include "AppInstanceManager.h"
#include "MainUi.h"
#include "UiCommand.h"
#include "UiParam.h"
#include "UserInfo.h"
#include "UserManager.h"

QuickStartStandIn::QuickStartStandIn(AppInstanceManager* instances) : instances_(instances)
{
}

bool QuickStartStandIn::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_LOGGED_IN:
        RegisterCurrentSeller();
        return true;
    case UI_CMD_CLOSE:
        Close();
        return true;
    default:
        return false;
    }
}

void QuickStartStandIn::RegisterCurrentSeller()
{
    const std::shared_ptr<UserInfo> self = UserManager::Instance()->GetCurrentUser();
    if (instances_ && self)
        instances_->RegisterInstance(self->GetForeignPersonal());
}

void QuickStartStandIn::Close()
{
    // The module leaves MainUi before it is deleted; Update touches no member after this returns.
    MainUi::Instance()->RemoveModule(this);
    delete this;
}
