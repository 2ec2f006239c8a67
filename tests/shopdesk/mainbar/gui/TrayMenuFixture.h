/*
 * Builds the tray menu from its background and highlight pictures and collects the ids it reports
 * in "chosen". A case calls Menu once and then moves and clicks through the returned window.
 */
#pragma once

#include "MainBarTestSupport.h"
#include "ThemeProvider.h"
#include "mainbar/TrayWindow.h"

#include <wx/frame.h>

#include <vector>

// The signed-in or signed-out menu as the tray icon builds it, on a frame of its own.
class TrayMenuTest : public MainBarTest
{
protected:
    TrayWindow* Menu(bool signedOut)
    {
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(300, 300), wxSize(300, 200));
        owner->Show();
        ThemeProvider* theme = ThemeProvider::Instance();
        auto* menu = new TrayWindow(owner, wxID_ANY);
        menu->signedOut = signedOut;
        menu->addBitmap(TrayWindow::BackgroundLayer,
                        theme->GetBitmap(signedOut ? ThemeBitmap::TrayMenuSignedOut : ThemeBitmap::TrayMenuBackground),
                        wxPoint(0, 0), true);
        menu->addBitmap(TrayWindow::HighlightLayer, theme->GetBitmap(ThemeBitmap::TrayMenuHighlight), wxPoint(4, 2),
                        false);
        // Has to follow the adding of the background, from which the menu takes its size.
        menu->FitToBackground();
        menu->SetSelectHandler([this](int id) { chosen.push_back(id); });
        return menu;
    }

    void TearDown() override
    {
        // Stays null in a case that never asked for a menu.
        if (owner)
            owner->Destroy();
        MainBarTest::TearDown();
    }

    wxFrame* owner = nullptr;
    std::vector<int> chosen;
};
