// The yardstick of the start-up benchmark: the least a wxWidgets program on GTK does before its
// first window is on the screen, a frame of the login window's size.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalWxWindow : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal", wxDefaultPosition, wxSize(430, 330));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalWxWindow);
