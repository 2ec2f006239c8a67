/*
 * Shows the product's name and version, centred on the screen, while the program starts. Commands
 * from the bus drive it through Update: one brings it to the front, another ends it. The user's
 * close button takes a different path and asks the whole program to exit.
 */
#include "StartWindow.h"

#include <wx/app.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "AppDelegate.h"
#include "MainUi.h"
#include "ShopdeskVersion.h"
#include "UiCommand.h"
#include "UiParam.h"

namespace
{
const wxSize StartWindowSize(380, 260);
// The program's blue, the same as its title areas.
const wxColour StartWindowBlue(0, 153, 213);
}

StartWindow::StartWindow(wxWindow* parent)
    : BorderlessDialog(parent, wxID_ANY, ShopdeskVersion::DisplayName(), wxDefaultPosition, StartWindowSize)
{
    SetBackgroundColour(StartWindowBlue);
    BuildContent();
    CreateButtonsRedStlye(true, true, nullptr);
    CentreOnScreen();
}

void StartWindow::BuildContent()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Spare height is shared 2 to 3 with the spacer at the end, so the text sits slightly above
    // the middle.
    column->AddStretchSpacer(2);
    auto* name = new wxStaticText(this, wxID_ANY, ShopdeskVersion::DisplayName());
    name->SetFont(wxFontInfo(22).Bold());
    name->SetForegroundColour(*wxWHITE);
    column->Add(name, 0, wxALIGN_CENTRE_HORIZONTAL);
    auto* version = new wxStaticText(this, wxID_ANY, wxString::FromUTF8("版本 ") + ShopdeskVersion::Version());
    version->SetForegroundColour(wxColour(220, 240, 250));
    column->Add(version, 0, wxALIGN_CENTRE_HORIZONTAL | wxTOP, 8);
    column->AddStretchSpacer(3);
    SetSizer(column);
}

bool StartWindow::Update(UiParam* param)
{
    switch (param->GetCommand())
    {
    case UI_CMD_CREATE:
        Show();
        Raise();
        return true;
    case UI_CMD_CLOSE:
        Close();
        return true;
    default:
        return false;
    }
}

// Leaves the bus first, so no command is sent to a window that is about to be destroyed.
void StartWindow::Close()
{
    MainUi::Instance()->RemoveModule(this);
    Hide();
    Destroy();
}

void StartWindow::ProcessClose()
{
    MainUi::Instance()->GetAppDelegate().PostExit();
}
