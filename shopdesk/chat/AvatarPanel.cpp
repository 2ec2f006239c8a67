#include "AvatarPanel.h"

#include "MainUi.h"
#include "ThemeProvider.h"

namespace
{
const int AvatarHeaderHeight = 72;
}

AvatarPanel::AvatarPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    SetBackgroundColour(ThemeProvider::Instance()->GetColor(59));
    SetMinSize(wxSize(-1, AvatarHeaderHeight));
}

void AvatarPanel::SetOwnerCells(UiUpdateBase** first, UiUpdateBase** second)
{
    ownerCells_[0] = first;
    ownerCells_[1] = second;
}

bool AvatarPanel::Update(UiParam*)
{
    return false;
}

void AvatarPanel::Close()
{
    MainUi::Instance()->RemoveModule(this);
    Destroy();
}
