/*
 * Starts and ends the program by dispatching create and close commands to the modules in a fixed
 * order; PostExit only queues an event, which the constructor's binding brings to OnExit.
 */
#include "AppDelegate.h"

#include <wx/app.h>

#include "AppExitEvent.h"
#include "IMClient.h"
#include "MainUi.h"
#include "UiCommand.h"
#include "UiModuleId.h"
#include "UiParam.h"

namespace
{
bool DispatchTo(MainUi* mainUi, int target, int command)
{
    // The parameter lives on the stack, so it is valid only during Dispatch.
    UiParam param(target, command);
    return mainUi->Dispatch(&param);
}
}

AppDelegate::AppDelegate(MainUi* mainUi) : mainUi_(mainUi)
{
    Bind(APP_EXIT_EVENT, &AppDelegate::OnExit, this);
}

AppDelegate::~AppDelegate()
{
    Unbind(APP_EXIT_EVENT, &AppDelegate::OnExit, this);
}

void AppDelegate::Start()
{
    for (int module : {UI_MAIN_BAR, UI_TRAY_ICON, UI_CHAT_WINDOW})
        DispatchTo(mainUi_, module, UI_CMD_CREATE);
    ShowLogin();
}

void AppDelegate::ShowLogin()
{
    IMClient::Instance()->Start();
    DispatchTo(mainUi_, UI_LOGIN, UI_CMD_CREATE);
}

void AppDelegate::PostExit()
{
    QueueEvent(new wxCommandEvent(APP_EXIT_EVENT));
}

void AppDelegate::OnExit(wxCommandEvent&)
{
    // The main bar closes last, and wxExit follows once Dispatch has returned for each module.
    for (int module : {UI_LOGIN, UI_TRAY_ICON, UI_CHAT_WINDOW, UI_SETTINGS, UI_PUSH_NOTICES, UI_MESSAGE_CENTER,
                       UI_MAIN_BAR})
        DispatchTo(mainUi_, module, UI_CMD_CLOSE);
    wxExit();
}
