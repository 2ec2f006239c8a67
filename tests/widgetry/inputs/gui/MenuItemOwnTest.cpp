/*
 * Builds a plain and a check menu item with three icons each and checks which picture the
 * toolkit's item ends up with.
 */
#include "MenuItemOwn.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

TEST(MenuItemOwnTest, ShowsTheNormalIconAndKeepsTheOtherSettersHarmless)
{
    // Each bitmap has its own size, so 16 by 16 in the answer can only be the normal one.
    wxBitmap normal(16, 16);
    wxBitmap selected(18, 18);
    wxBitmap disabled(20, 20);
    wxMenu menu;
    auto* plain = new MenuItemOwn(&menu, 100, "plain");
    plain->SetIcon(normal, selected, disabled);
    plain->SetHeight(40);
    plain->SetTextFont(wxFontInfo(13));
    plain->SetTextColor(*wxBLACK, *wxWHITE, *wxLIGHT_GREY);
    plain->SetBackColor(*wxWHITE, *wxBLUE, *wxWHITE);
    // From here on the menu owns the item and deletes it.
    menu.Append(plain);
    EXPECT_EQ(plain->GetBitmap().GetSize(), wxSize(16, 16));

    // GTK allows no picture on check items; the icon is then only kept.
    auto* check = new MenuItemOwn(&menu, 101, "check", "", wxITEM_CHECK);
    check->SetIcon(normal, selected, disabled);
    menu.Append(check);
    EXPECT_FALSE(check->GetBitmap().IsOk());
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
}
