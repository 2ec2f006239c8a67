// The history view filled as the chat window fills it, with a selection dragged across two
// messages and the copy popup shown where the pointer rests on it.
#include "GalleryPictures.h"
#include "GalleryRegistry.h"
#include "MessageHistoryWindow.h"
#include "SelectOptionPopupWnd.h"
#include "ThemeProvider.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/region.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace
{
constexpr int HistoryViewGalleryBuyer = 1;
constexpr int HistoryViewGalleryMerchant = 2;
const wxDateTime HistoryViewGalleryTime(14, wxDateTime::Dec, 2026, 9, 30, 5);

MessageItemDrawingArgs HistoryViewGalleryLook(const wxColour& bubble, const wxColour& name)
{
    MessageItemDrawingArgs look;
    const wxFont small(wxFontInfo(9).FaceName("Sans"));
    look.SetNameFont(small);
    look.SetTimeFont(small);
    look.SetLinkFont(small);
    look.SetContentFont(wxFont(wxFontInfo(10).FaceName("Sans")));
    look.nameColour = name;
    look.timeColour = wxColour(150, 150, 150);
    look.contentColour = wxColour(40, 40, 40);
    look.highlightColour = wxColour(255, 235, 120);
    look.othersBubbleColour = bubble;
    look.ownBubbleColour = bubble;
    look.arrowWidth = 6;
    look.arrowHeight = 8;
    look.avatar = GalleryPictures::Disc(28, name);
    look.sendFailedIcon = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::SendFailed);
    return look;
}

long HistoryViewGalleryMessage(MessageHistoryWindow& history, int kind, const char* name, const char* text)
{
    const long id = history.AppendItem(kind, wxString::FromUTF8(name), HistoryViewGalleryTime);
    history.FindItem(id)->SetIsMe(kind == HistoryViewGalleryMerchant);
    history.AppendText(id, wxString::FromUTF8(text), false);
    return id;
}

wxWindow* BuildHistoryViewGallery(wxWindow* parent)
{
    auto* history = new MessageHistoryWindow(parent, wxID_ANY);
    history->SetBackgroundColour(wxColour(245, 245, 245));
    history->SetMargins(10, 5, 10, 5);
    history->SetHistoryLine(wxString::FromUTF8("以上为历史记录"), history->GetFont(), wxColour(160, 160, 160));
    history->SetSystemMessageBackColor(wxColour(230, 230, 230));
    const MessageItemDrawingArgs buyer = HistoryViewGalleryLook(*wxWHITE, wxColour(0, 120, 60));
    history->SetItemDefaultDrawingArgs(buyer);
    history->SetItemDrawingArgs(HistoryViewGalleryBuyer, buyer);
    history->SetItemDrawingArgs(HistoryViewGalleryMerchant,
                                HistoryViewGalleryLook(wxColour(207, 236, 255), wxColour(0, 100, 200)));

    HistoryViewGalleryMessage(*history, HistoryViewGalleryBuyer, "买家小王", "这件衬衫有白色的L码吗？");
    history->AppendHistoryLine(HistoryViewGalleryTime);
    const long question =
        HistoryViewGalleryMessage(*history, HistoryViewGalleryBuyer, "买家小王", "今天下单的话，明天能发货吗？");
    history->AppendEmoji(question, "0101");
    HistoryViewGalleryMessage(*history, HistoryViewGalleryMerchant, "客服小美",
                              "可以的，下午四点前付款当天发货，顺丰包邮。");
    history->AppendSystemMessage(wxString::FromUTF8("买家已查看订单"), HistoryViewGalleryTime, "notice");
    return history;
}

// Ligatures and kerning, Arabic and Hebrew inside a left-to-right message, Chinese with Latin,
// emoji sequences and a long word that must break, each as Pango shapes it.
wxWindow* BuildShapedTextHistoryGallery(wxWindow* parent)
{
    auto* history = new MessageHistoryWindow(parent, wxID_ANY);
    history->SetBackgroundColour(wxColour(245, 245, 245));
    history->SetMargins(10, 5, 10, 5);
    const MessageItemDrawingArgs buyer = HistoryViewGalleryLook(*wxWHITE, wxColour(0, 120, 60));
    history->SetItemDefaultDrawingArgs(buyer);
    history->SetItemDrawingArgs(HistoryViewGalleryBuyer, buyer);
    for (const char* text :
         {"Is the office open? I am offline after five. The coffee waffle is difficult to find.",
          "AV To Ta WAVE Yo: مرحبا، هل المكتب مفتوح؟ and שלום עולם 42", "买家你好，order 12345 已发货。周末到！",
          "ok 👍🏽 👨‍👩‍👧 🇨🇳 1️⃣ done", "Pneumonoultramicroscopicsilicovolcanoconiosisofficewaffleaffluentdifficulty"})
        HistoryViewGalleryMessage(*history, HistoryViewGalleryBuyer, "buyer", text);
    return history;
}

void SendGalleryMouse(wxWindow* window, wxEventType type, const wxPoint& at, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetPosition(at);
    event.m_leftDown = leftDown;
    window->ProcessWindowEvent(event);
}

// Drags a selection from the second question's text into the answer, then rests the pointer on
// it until the popup shows.
void SelectAndShowPopup(wxWindow* control)
{
    auto* history = static_cast<MessageHistoryWindow*>(control);
    // Windows of earlier shots may still lie on the screen the grab reads.
    wxGetTopLevelParent(control)->Raise();
    control->Update();
    const wxPoint from(100, 138);
    const wxPoint to(220, 215);
    SendGalleryMouse(control, wxEVT_LEFT_DOWN, from, true);
    SendGalleryMouse(control, wxEVT_MOTION, to, true);
    SendGalleryMouse(control, wxEVT_LEFT_UP, to, false);
    history->SetTimerPeriods(0, 0, 10);
    SendGalleryMouse(control, wxEVT_MOTION, wxPoint(150, 212), false);
    wxStopWatch clock;
    while (!history->GetOptionPopup()->IsShown() && clock.Time() < 3000)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// The popup is a window of its own above the view, and the screen may show a compositor's
// stale picture: the two windows are read each from itself and laid one over the other.
wxBitmap GrabHistoryViewWithPopup(wxWindow* control)
{
    for (int turn = 0; turn < 10; ++turn)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const wxSize size = control->GetClientSize();
    wxBitmap picture(size);
    wxMemoryDC target(picture);
    wxClientDC view(control);
    target.Blit(0, 0, size.x, size.y, &view, 0, 0);
    wxWindow* popup = static_cast<MessageHistoryWindow*>(control)->GetOptionPopup();
    if (popup->IsShown())
    {
        const wxPoint at = popup->GetScreenPosition() - control->GetScreenPosition();
        // Outside its shape the popup's own pixels are undefined: keep to the face's outline.
        const wxBitmap outline = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::BubbleTip);
        if (outline.IsOk() && outline.GetMask())
        {
            wxRegion shape(outline);
            shape.Offset(at);
            target.SetDeviceClippingRegion(shape);
        }
        wxClientDC face(popup);
        target.Blit(at.x, at.y, popup->GetClientSize().x, popup->GetClientSize().y, &face, 0, 0);
        target.DestroyClippingRegion();
    }
    target.SelectObject(wxNullBitmap);
    return picture;
}

const GalleryShotRegistration historyViewShapedText({
    "historyview", "shaped-text", wxSize(420, 420), BuildShapedTextHistoryGallery, {}});

const GalleryShotRegistration historyViewSelection({
    "historyview", "selection-and-copy-popup", wxSize(420, 320), BuildHistoryViewGallery, SelectAndShowPopup,
    GrabHistoryViewWithPopup});
} // namespace
