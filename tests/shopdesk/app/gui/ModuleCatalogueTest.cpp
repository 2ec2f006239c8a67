#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/weakref.h>

#include "app/ModuleCatalogue.h"
#include "bus/UiModuleId.h"
#include "bus/UiUpdateBase.h"

// The main bar may be built while the login window is the top window (the first message for it
// can come before the login ends); the login window goes at the login, the bar must stay.
TEST(ModuleCatalogue, TheMainBarOutlivesTheWindowOnTopWhenItWasBuilt)
{
    auto* login = new wxFrame(nullptr, wxID_ANY, "login");
    UiUpdateBase* made = ModuleCatalogue::Creators().at(UI_MAIN_BAR)(login);
    wxWeakRef<wxWindow> bar(dynamic_cast<wxWindow*>(made));
    ASSERT_TRUE(bar);

    delete login;

    EXPECT_TRUE(bar);
    if (bar)
        delete bar.get();
}
