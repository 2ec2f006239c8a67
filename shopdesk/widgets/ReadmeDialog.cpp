/*
 * Puts a page panel and one closing button into a fixed-size window, and decides at start-up
 * whether that window appears at all. ShowOncePerVersion asks ReadmeDecision, hands the page to
 * the panel, runs the window modally and stores the version afterwards. The constructor fills
 * sizers and styles a button that the base constructor has already made.
 */
#include "widgets/ReadmeDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/filename.h>
#include <wx/sizer.h>

#include "DatabaseManager.h"
#include "PixelHeightFont.h"
#include "RoundedCornerButton.h"
#include "ThemeProvider.h"
#include "widgets/ReadmeDecision.h"
#include "widgets/ReadmePanel.h"

namespace
{
const wxSize ReadmeFirstSize(780, 618);
const wxSize ReadmeSize(588, 618);
// The face the program's CJK titles are drawn in.
const char* const ReadmeFace = "Noto Sans CJK SC";
constexpr int ReadmeTextPixels = 16;
constexpr int ReadmeTitleDrop = 2;
} // namespace

ReadmeDialog::ReadmeDialog(wxWindow* parent) : ReadmeDialogGui(parent)
{
    SetSize(ReadmeFirstSize);
    ApplyLook();
    CreateButtonsRedStlye(true, false, m_mainSizer);
    SetTitle(wxString::FromUTF8("新功能上线"));
    m_readmePanel = new ReadmePanel(m_bodyPanel);
    m_readmePanel->SetDoubleBuffered(true);
    // The panel is the only item in this column, so any proportion above zero gives it the full
    // height.
    m_pageColumn->Add(m_readmePanel, 20, wxEXPAND);
    SetSize(ReadmeSize);
    // Equal minimum and maximum sizes keep the window from being resized.
    SetMaxSize(ReadmeSize);
    SetMinSize(ReadmeSize);
    Layout();
    CentreOnScreen();
    SetInitialFocus(m_knownButton);
    SetDefaultItem(m_knownButton);
    SetEscapeButton(GetCloseButton());
}

void ReadmeDialog::ApplyLook()
{
    ThemeProvider* theme = ThemeProvider::Instance();
    SetBackgroundColour(theme->GetColor(ThemeColour::CaptionRed));
    SetTitleColor(*wxWHITE);
    SetTitleFont(PixelHeightFont::Make(ReadmeFace, ReadmeTextPixels, wxFONTWEIGHT_BOLD));
    // Left as the other captions, and centred on the close button of this taller caption.
    SetTitleOffset(-5, ReadmeTitleDrop);
    m_knownButton->SetFont(PixelHeightFont::Make(ReadmeFace, ReadmeTextPixels, wxFONTWEIGHT_NORMAL));
    const wxColour normal = theme->GetColor(ThemeColour::RedButton);
    const wxColour hover = theme->GetColor(ThemeColour::RedButtonHover);
    m_knownButton->SetBackgroundColors(normal, hover, hover, theme->GetColor(ThemeColour::RedButtonPressed), normal);
    m_knownButton->SetFontColors(*wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE, *wxWHITE);
}

void ReadmeDialog::OnKnownButtonClick(wxCommandEvent&)
{
    // EndModal may be called only while a modal loop runs. It leaves the object alive, so
    // ShowOncePerVersion can still destroy it; a window shown without a loop has to destroy itself
    // here.
    if (IsModal())
        EndModal(0);
    else
        Destroy();
}

wxString ReadmeDialog::PagePathBeside(const wxString& executablePath)
{
    // GetPath drops the program's own name: "/opt/shop/run" gives
    // "/opt/shop/resources/readme/readme-page.html".
    wxFileName page(wxFileName(executablePath).GetPath(), "");
    page.AppendDir("resources");
    page.AppendDir("readme");
    page.SetFullName("readme-page.html");
    return page.GetFullPath(wxPATH_UNIX);
}

bool ReadmeDialog::ShowOncePerVersion(const wxString& version, const wxString& page)
{
    DatabaseManager* database = DatabaseManager::Instance();
    if (!ReadmeDecision::ShouldShow(version, database->getVersion()))
        return false;
    auto* dialog = new ReadmeDialog();
    dialog->GetReadmePanel()->ShowPage(page);
    // Returns only once the window has closed. A run that ends before then leaves the old version
    // stored, so the page shows again next time.
    dialog->ShowModal();
    database->updateVersion(version);
    dialog->Destroy();
    return true;
}
