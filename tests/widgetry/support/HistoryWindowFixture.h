#pragma once

#include "MessageHistoryWindow.h"
#include "PumpUntil.h"
#include "SelectOptionPopupWnd.h"
#include "TestFolders.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <chrono>

// A history window that shows what tests need of its base: the scroll offset, and a paint
// into a memory DC, so that entries are laid out and hit-testable without waiting for GTK.
class ProbeHistoryWindow : public MessageHistoryWindow
{
public:
    ProbeHistoryWindow(wxWindow* parent, const wxSize& size) : MessageHistoryWindow(parent, wxID_ANY, wxPoint(0, 0), size)
    {
    }

    int ScrollOffset() const { return scrollY; }
    using MessageHistoryWindow::UnmeasuredCount;

    void PaintNow()
    {
        wxBitmap canvas(GetClientSize());
        wxMemoryDC dc(canvas);
        dc.SetFont(GetFont());
        DoPaint(dc);
    }
};

// One history window filling a shown frame, with fixed fonts and a failure icon, and
// the mouse and key events the user would give it.
class HistoryWindowFixture : public ::testing::Test
{
protected:
    static constexpr int Buyer = 1;
    static constexpr int Merchant = 2;

    void SetUp() override
    {
        // The theme and the emoji read their pictures from the installation folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        frame = new wxFrame(nullptr, wxID_ANY, "history", wxDefaultPosition, wxSize(400, 300));
        history = new ProbeHistoryWindow(frame, wxSize(300, 200));
        MessageItemDrawingArgs look;
        const wxFont font(wxFontInfo(10).FaceName("Sans"));
        look.SetNameFont(font);
        look.SetTimeFont(font);
        look.SetLinkFont(font);
        look.SetContentFont(font);
        look.sendFailedIcon = Picture(14, 14);
        history->SetItemDefaultDrawingArgs(look);
        history->SetItemDrawingArgs(Buyer, look);
        history->SetItemDrawingArgs(Merchant, look);
        frame->Show();
        Pump();
    }

    void TearDown() override
    {
        frame->Destroy();
        Pump();
    }

    static void Pump()
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
    }

    // The copy popup appears on a timer after the pointer rests on a selection.
    bool PumpUntilOptionPopupShown()
    {
        return PumpUntil([this] { return history->GetOptionPopup()->IsShown(); });
    }

    static wxBitmap Picture(int width, int height)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
        return wxBitmap(image);
    }

    long AddMessage(const wxString& text, const wxString& uid = wxString())
    {
        const long id = history->AppendItem(Buyer, "buyer", wxDateTime(14, wxDateTime::Dec, 2026, 9, 0, 0));
        history->FindItem(id)->SetMessageUid(uid);
        if (!text.empty())
            history->AppendText(id, text, false);
        return id;
    }

    void Mouse(wxEventType type, const wxPoint& at, bool leftDown = false, bool control = false)
    {
        wxMouseEvent event(type);
        event.SetEventObject(history);
        event.SetPosition(at);
        event.m_leftDown = leftDown;
        event.m_controlDown = control;
        history->ProcessWindowEvent(event);
    }

    void Click(const wxPoint& at)
    {
        Mouse(wxEVT_LEFT_DOWN, at, true);
        Mouse(wxEVT_LEFT_UP, at);
    }

    void Key(int code, int modifiers)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(history);
        history->ProcessWindowEvent(event);
    }

    // A point of the client area where `item` answers `kind`, found by asking the entry.
    wxPoint PointOf(MessageItem& item, int kind)
    {
        history->PaintNow();
        const wxSize client = history->GetClientSize();
        for (int y = 0; y < client.y; ++y)
            for (int x = 0; x < client.x; ++x)
            {
                int found = -1;
                if (item.HitTest(wxPoint(x, y), &found) && found == kind)
                    return wxPoint(x, y);
            }
        ADD_FAILURE() << "no point of kind " << kind;
        return wxPoint(-1, -1);
    }

    wxFrame* frame = nullptr;
    ProbeHistoryWindow* history = nullptr;
};
