/*
 * Builds the screenshot options popup with a handler for each action and records every call as
 * text, so cases can compare what was triggered and in which order. A case calls BuildItems first,
 * then Open, and then feeds pointer positions to the popup directly.
 */
#pragma once

#include "BitmapToggleButton.h"
#include "MainBarTestSupport.h"
#include "ThemeProvider.h"
#include "widgets/ScreenShotSettingWindow.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

// The popup as the chat window makes it: on a frame of its own, under a toggle button.
class ScreenShotOptionsTest : public MainBarTest
{
protected:
    void SetUp() override
    {
        MainBarTest::SetUp();
        owner = new wxFrame(nullptr, wxID_ANY, "chat", wxPoint(300, 300), wxSize(300, 200));
        body = new wxPanel(owner);
        anchor = new BitmapToggleButton(
            body, wxID_ANY, ThemeProvider::Instance()->GetBitmap(ThemeBitmap::MainBarChatNormal), wxPoint(10, 10));
        owner->Show();
        popup = new ScreenShotSettingWindow(owner, wxID_ANY);
        popup->SetHandler1([this] { calls.push_back("capture"); });
        popup->SetHandler2([this](bool on) { calls.push_back(on ? "chat on" : "chat off"); });
        popup->SetHandler3([this](bool on) { calls.push_back(on ? "main on" : "main off"); });
        // The flag is ignored, so both states leave the same entry.
        popup->SetHandler4([this](bool) { calls.push_back("hot key"); });
    }

    void TearDown() override
    {
        // Destroying the frame takes its child windows with it, so the panel and the button need
        // no deletion of their own.
        owner->Destroy();
        MainBarTest::TearDown();
    }

    void Open()
    {
        // The button is pressed and handed over before the popup appears, the state a real click
        // would leave.
        anchor->SetValue(true);
        popup->anchor = anchor;
        popup->Popup(owner->GetScreenPosition() + wxPoint(10, 50));
    }

    wxFrame* owner = nullptr;
    wxPanel* body = nullptr;
    BitmapToggleButton* anchor = nullptr;
    ScreenShotSettingWindow* popup = nullptr;
    std::vector<std::string> calls;
};
