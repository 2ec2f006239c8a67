#pragma once

#include "MainBarTestSupport.h"
#include "bus/MainBarCommand.h"
#include "mainbar/MainBarDialog.h"

#include <wx/panel.h>
#include <wx/uiaction.h>

inline MainBarDialog* TheBar()
{
    return dynamic_cast<MainBarDialog*>(wxTheApp->GetTopWindow());
}

inline wxPanel* MainPanelOf(wxWindow* bar)
{
    for (wxWindow* child : bar->GetChildren())
        if (auto* panel = dynamic_cast<wxPanel*>(child))
            return panel;
    return nullptr;
}

// A shown bar docked at the top of the display, the pointer away from it.
inline MainBarDialog* DockedBar()
{
    Dispatch({UI_MAIN_BAR, UI_CMD_CREATE});
    MainBarDialog* bar = TheBar();
    if (!bar)
        return nullptr;
    wxUIActionSimulator().MouseMove(wxPoint(900, 600));
    Dispatch(BAR_CMD_SHOW);
    bar->Move(200, 0);
    return bar;
}

// Brings the pointer onto the bar and away again, and waits for the slide to end.
inline void SlideUp(MainBarDialog* bar)
{
    wxUIActionSimulator pointer;
    pointer.MouseMove(bar->GetPosition() + wxPoint(150, 50));
    ASSERT_TRUE(PumpUntil([bar] { return bar->GetDocking().IsPointerInside(); }));
    pointer.MouseMove(wxPoint(900, 600));
    ASSERT_TRUE(PumpUntil([bar] { return bar->GetDocking().GetState() == AS_HIDDEN; }));
}

inline wxString InScreen()
{
    UiParam ask(BAR_CMD_IS_IN_SCREEN);
    MainUi::Instance()->Dispatch(&ask);
    return ask.GetParam("IsInScreen");
}
