#include "BorderlessDialog.h"
#include "Clicks.h"
#include "PumpUntil.h"
#include "TestFolders.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>

#include <optional>
#include <vector>

namespace
{
// The window's "_MOTIF_WM_HINTS" as the window manager reads them: flags, functions, decorations.
struct MotifHints
{
    static constexpr unsigned long FunctionsSet = 1;
    static constexpr unsigned long DecorationsSet = 2;
    static constexpr unsigned long Resize = 2;
    static constexpr unsigned long Move = 4;

    unsigned long flags = 0;
    unsigned long functions = 0;
    unsigned long decorations = 0;
};

std::optional<MotifHints> MotifHintsOf(wxWindow& window)
{
    GdkWindow* native = gtk_widget_get_window(window.GetHandle());
    if (!native)
        return std::nullopt;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(native));
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, GDK_WINDOW_XID(native), property, 0, 5, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success || !data)
        return std::nullopt;
    std::optional<MotifHints> hints;
    if (format == 32 && count >= 3)
    {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        hints = MotifHints{values[0], values[1], values[2]};
    }
    XFree(data);
    return hints;
}
} // namespace

// Records the overridable steps in the order they run.
class RecordingDialog : public BorderlessDialog
{
public:
    using BorderlessDialog::BorderlessDialog;

    void Iconize(bool iconize) override { steps.push_back(iconize ? "iconize" : "restore"); }

    std::vector<wxString> steps;
    int hitTestHooks = 0;

protected:
    void ProcessMinimize() override
    {
        steps.push_back("own minimise steps");
        BorderlessDialog::ProcessMinimize();
    }
    void ProcessNcHitTest() override { ++hitTestHooks; }
};

class BorderlessDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The caption bitmaps come from the theme, read relative to the installation folder.
        wxSetWorkingDirectory(wxString::FromUTF8(TestFolders::ProgramFolder().c_str()));
        dialog = new RecordingDialog(nullptr, wxID_ANY, "title", wxPoint(100, 100), wxSize(300, 200));
        dialog->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void TearDown() override { dialog->Destroy(); }

    static void Mouse(wxWindow* window, wxEventType type, const wxPoint& at, bool leftDown)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(window);
        event.m_leftDown = leftDown;
        window->ProcessWindowEvent(event);
    }

    int CaptionButtonCount() const
    {
        int count = 0;
        for (wxWindow* child : dialog->GetChildren())
            count += wxDynamicCast(child, wxBitmapButton) ? 1 : 0;
        return count;
    }

    RecordingDialog* dialog = nullptr;
};

TEST_F(BorderlessDialogTest, APressAndMotionOnTheSurfaceMoveTheDialogAndRunTheHookOnPressOnly)
{
    dialog->Show();
    const wxPoint start = dialog->GetPosition();
    Mouse(dialog, wxEVT_MOTION, wxPoint(40, 20), false);
    Mouse(dialog, wxEVT_LEFT_DOWN, wxPoint(40, 20), true);
    Mouse(dialog, wxEVT_MOTION, wxPoint(70, 35), true);
    Mouse(dialog, wxEVT_LEFT_UP, wxPoint(70, 35), false);
    EXPECT_EQ(dialog->GetPosition(), start + wxPoint(30, 15));
    EXPECT_EQ(dialog->hitTestHooks, 1);

    dialog->SetMovable(false);
    Mouse(dialog, wxEVT_LEFT_DOWN, wxPoint(40, 20), true);
    Mouse(dialog, wxEVT_MOTION, wxPoint(90, 60), true);
    EXPECT_EQ(dialog->GetPosition(), start + wxPoint(30, 15));
    EXPECT_EQ(dialog->hitTestHooks, 2);
}

TEST_F(BorderlessDialogTest, AResizableDialogResizesFromItsBottomRightBand)
{
    auto* resizable = new BorderlessDialog(nullptr, wxID_ANY, "chat", wxPoint(50, 50), wxSize(300, 200), 0x60);
    EXPECT_TRUE(resizable->IsResizable());
    // GTK fixes a window without the resize border at its size; the window manager then refuses
    // every resize. A dialog without it stays fixed.
    EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(resizable->GetHandle())));
    EXPECT_FALSE(dialog->IsResizable());
    EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(dialog->GetHandle())));
    resizable->Show();
    Mouse(resizable, wxEVT_LEFT_DOWN, wxPoint(298, 198), true);
    Mouse(resizable, wxEVT_MOTION, wxPoint(318, 208), true);
    Mouse(resizable, wxEVT_LEFT_UP, wxPoint(318, 208), false);
    EXPECT_EQ(resizable->GetSize(), wxSize(320, 210));
    EXPECT_EQ(resizable->GetPosition(), wxPoint(50, 50));
    resizable->Destroy();
}

// The window manager resizes only what the window's hints offer it: the resizable dialog offers
// the move and the resize, the fixed one the move alone; neither gets decorations.
TEST_F(BorderlessDialogTest, AResizableDialogOffersTheWindowManagerItsResizeWithoutDecorations)
{
    auto* resizable = new BorderlessDialog(nullptr, wxID_ANY, "chat", wxPoint(50, 50), wxSize(300, 200), 0x60);
    resizable->Show();
    dialog->Show();
    const std::optional<MotifHints> offered = MotifHintsOf(*resizable);
    const std::optional<MotifHints> fixed = MotifHintsOf(*dialog);
    resizable->Destroy();
    ASSERT_TRUE(offered.has_value());
    ASSERT_TRUE(fixed.has_value());
    EXPECT_TRUE(offered->flags & MotifHints::FunctionsSet);
    EXPECT_EQ(offered->functions & (MotifHints::Move | MotifHints::Resize), MotifHints::Move | MotifHints::Resize);
    EXPECT_EQ(fixed->functions & (MotifHints::Move | MotifHints::Resize), MotifHints::Move);
    for (const MotifHints& hints : {*offered, *fixed})
    {
        EXPECT_TRUE(hints.flags & MotifHints::DecorationsSet);
        EXPECT_EQ(hints.decorations, 0u);
    }
}

// The children cover all but a pixel of the resize band: a press on a child inside the band
// resizes as well, and the child shows a resize cursor there. Elsewhere the child gets its
// press.
TEST_F(BorderlessDialogTest, TheResizeBandWorksOverTheChildren)
{
    auto* resizable = new BorderlessDialog(nullptr, wxID_ANY, "chat", wxPoint(50, 50), wxSize(300, 200), 0x60);
    auto* child = new wxWindow(resizable, wxID_ANY);
    // A one-pixel frame of the dialog's own surface, as the chat window has.
    auto* frame = new wxBoxSizer(wxVERTICAL);
    frame->Add(child, 1, wxEXPAND | wxALL, 1);
    resizable->SetSizer(frame);
    resizable->Layout();
    int childPresses = 0;
    child->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent&) { ++childPresses; });
    resizable->Show();
    // The child has its place once GTK allocated it.
    ASSERT_TRUE(PumpUntil([&] { return child->GetPosition() == wxPoint(1, 1); }));
    Mouse(child, wxEVT_LEFT_DOWN, wxPoint(100, 100), true);
    EXPECT_EQ(childPresses, 1);
    EXPECT_EQ(resizable->GetSize(), wxSize(300, 200));

    Mouse(child, wxEVT_MOTION, wxPoint(295, 195), false);
    EXPECT_TRUE(child->GetCursor().IsOk());
    Mouse(child, wxEVT_LEFT_DOWN, wxPoint(295, 195), true);
    EXPECT_EQ(childPresses, 1);
    Mouse(resizable, wxEVT_MOTION, wxPoint(316, 216), true);
    Mouse(resizable, wxEVT_LEFT_UP, wxPoint(316, 216), false);
    EXPECT_EQ(resizable->GetSize(), wxSize(320, 220));
    resizable->Destroy();
}

TEST_F(BorderlessDialogTest, CloseButtonRaisesAVetoableClose)
{
    int closes = 0;
    dialog->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++closes;
        EXPECT_TRUE(event.CanVeto());
        event.Veto();
    });
    dialog->CreateButtons(true, false);
    ASSERT_NE(dialog->GetCloseButton(), nullptr);
    PressButton(dialog->GetCloseButton());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog->IsBeingDeleted());
}

TEST_F(BorderlessDialogTest, MinimiseIsQueuedAfterTheOverrideRan)
{
    dialog->CreateButtonsRedStlye(true, true, nullptr);
    ASSERT_NE(dialog->GetMinimizeButton(), nullptr);
    PressButton(dialog->GetMinimizeButton());
    EXPECT_EQ(dialog->steps, std::vector<wxString>{"own minimise steps"});
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(dialog->steps, (std::vector<wxString>{"own minimise steps", "iconize"}));
}

TEST_F(BorderlessDialogTest, CaptionButtonsAndTheirRowExistOnce)
{
    dialog->CreateButtons(false, false);
    EXPECT_EQ(CaptionButtonCount(), 0);
    EXPECT_EQ(dialog->GetSizer()->GetItemCount(), 0u);

    dialog->CreateButtons(true, false);
    dialog->CreateButtons(true, false);
    EXPECT_EQ(CaptionButtonCount(), 1);
    EXPECT_EQ(dialog->GetSizer()->GetItemCount(), 1u);

    dialog->CreateButtons(true, true);
    dialog->CreateButtons(true, true);
    EXPECT_EQ(CaptionButtonCount(), 2);
    EXPECT_EQ(dialog->GetSizer()->GetItemCount(), 1u);
    EXPECT_LT(dialog->GetMinimizeButton()->GetPosition().x, dialog->GetCloseButton()->GetPosition().x);
}

TEST_F(BorderlessDialogTest, BorderSizeWrapsTheSizerInMargins)
{
    dialog->SetBorderSize(0);
    wxSizer* inner = dialog->GetSizer();
    EXPECT_EQ(dialog->GetSizer(), inner);
    auto* content = new wxWindow(dialog, wxID_ANY);
    inner->Add(content, 1, wxEXPAND);
    dialog->SetBorderSize(1);
    EXPECT_NE(dialog->GetSizer(), inner);
    dialog->Layout();
    EXPECT_EQ(content->GetPosition(), wxPoint(1, 1));
    EXPECT_EQ(content->GetSize(), dialog->GetClientSize() - wxSize(2, 2));
}

TEST_F(BorderlessDialogTest, WithoutACompositorTheShadowStaysHidden)
{
    CWndShadow::Initialize();
    auto* shadowed = new BorderlessDialog(nullptr, wxID_ANY, "login", wxPoint(50, 50), wxSize(200, 150));
    shadowed->Show();
    wxTheApp->Yield(true);
    EXPECT_FALSE(shadowed->GetShadow().IsShown());
    shadowed->Destroy();
}

// A notice hidden by a short timer on a loaded X server: the server's map notice arrives after
// the hide. The window must stay hidden, and the next show must bring it back.
TEST_F(BorderlessDialogTest, AWindowHiddenBeforeTheServerMappedItStaysHiddenAndShowsAgain)
{
    bool mapNoticeSeen = false;
    // The window is destroyed only at an idle time after the case, when the map notice of its
    // last show may still come: the handler goes with the flag it writes.
    struct Handler
    {
        GtkWidget* widget;
        gulong id;
        ~Handler() { g_signal_handler_disconnect(widget, id); }
    } handler{dialog->GetHandle(),
              g_signal_connect(dialog->GetHandle(), "map-event",
                               G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer seen) -> gboolean {
                                   *static_cast<bool*>(seen) = true;
                                   return FALSE;
                               }),
                               &mapNoticeSeen)};
    dialog->Show();
    dialog->Hide();
    ASSERT_TRUE(PumpUntil([&] { return mapNoticeSeen; }));
    wxTheApp->Yield(true);
    EXPECT_FALSE(dialog->IsShown());

    dialog->Show();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(gtk_widget_get_visible(dialog->GetHandle()));
}

// Every layout of a big window sends size events at its unchanged size; the rounded outline is
// cut again only when the size really changed.
TEST_F(BorderlessDialogTest, TheOutlineIsCutAgainOnlyForANewSize)
{
    dialog->SendSizeEvent();
    const size_t cuts = dialog->GetShapeCount();
    ASSERT_GE(cuts, 1u) << "the window has its outline";

    for (int layout = 0; layout < 3; ++layout)
        dialog->SendSizeEvent();
    EXPECT_EQ(dialog->GetShapeCount(), cuts) << "same size, same outline";

    dialog->SetSize(wxSize(400, 250));
    dialog->SendSizeEvent();
    dialog->SendSizeEvent();
    EXPECT_EQ(dialog->GetShapeCount(), cuts + 1) << "one cut for the new size";
}
