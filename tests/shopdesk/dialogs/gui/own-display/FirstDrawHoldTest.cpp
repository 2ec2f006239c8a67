// A held web view on a display of its own, whose screen no other window covers.
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "../DialogTestSupport.h"
#include "dialogs/FirstDrawHold.h"
#include "dialogs/WebViewLibrary.h"

namespace
{
// What the X server shows: GTK's and wx's own reading of the screen leave out the view's window.
wxColour ScreenPixel(const wxPoint& at)
{
    Display* display = XOpenDisplay(nullptr);
    XImage* image = XGetImage(display, DefaultRootWindow(display), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XCloseDisplay(display);
    return wxColour((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
}
}

// The view's first drawing is skipped while its web process renders the page for the first
// time; the page must still reach the screen, shown as the column shows it: hidden while it
// loads, then shown.
TEST_F(DialogTest, AHeldViewStillDrawsItsPage)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "held", wxPoint(0, 0), wxSize(300, 200), wxBORDER_NONE);
    frame->SetBackgroundColour(*wxWHITE);
    wxWebView* view = WebViewLibrary::NewView(frame);
    view->Hide();
    FirstDrawHold::Attach(*view);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    bool loaded = false;
    view->Bind(WebViewLibrary::Loaded(), [&](wxWebViewEvent& event) {
        event.Skip();
        loaded = true;
    });
    view->SetPage("<html><body style='background:#00c000'></body></html>", "");
    ASSERT_TRUE(PumpUntil([&] { return loaded; }, std::chrono::seconds(30)));
    view->Show();
    frame->Layout();
    const wxPoint middle = view->GetScreenRect().GetPosition() + wxPoint(150, 100);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(middle) == wxColour(0, 0xc0, 0); }, std::chrono::seconds(10)))
        << ScreenPixel(middle).GetAsString(wxC2S_HTML_SYNTAX);
    frame->Destroy();
}
