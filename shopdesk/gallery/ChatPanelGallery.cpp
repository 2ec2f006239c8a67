// The conversation panel inside the chat window: a buyer's questions with emoji and a picture,
// the merchant's answer, a system line, a picture still loading, one that failed, one kept for
// the viewer, and a file on its way up.
#include <wx/mstream.h>

#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "Message.h"
#include "MessageHistoryWindow.h"
#include "ThemeProvider.h"
#include "UserInfo.h"
#include "UserManager.h"
#include "bus/FileDownloadEvent.h"
#include "chat/conversation/ChatPanel.h"
#include "chat/window/ChatDialog.h"

namespace
{
const wxSize PanelShotSize(1024, 640);
const char* const PanelShotBuyer = "chen@im.korvex.test";
// Nothing answers for this host: the shots stage what its pictures do.
const wxString PanelShotPictures = "http://img.korvex.test/pictures/";

// A small product photo: a dress shape on a soft background.
std::string PanelShotPhoto()
{
    wxImage photo(240, 160);
    for (int y = 0; y < photo.GetHeight(); ++y)
        for (int x = 0; x < photo.GetWidth(); ++x)
            photo.SetRGB(x, y, 236 - y / 8, 226 - y / 10, 214);
    const int centre = photo.GetWidth() / 2;
    for (int y = 30; y < 140; ++y)
    {
        const int half = y < 60 ? 14 : 14 + (y - 60) * 2 / 3;
        for (int x = centre - half; x <= centre + half; ++x)
            photo.SetRGB(x, y, 196, 62, 88);
    }
    wxMemoryOutputStream bytes;
    photo.SaveFile(bytes, wxBITMAP_TYPE_PNG);
    std::string data(bytes.GetLength(), '\0');
    bytes.CopyTo(data.data(), data.size());
    return data;
}

Message PanelShotMessage(const char* from, const char* to, const wxString& body, int minutesAgo)
{
    return Message::Create(Message::Received, wxString::FromUTF8(from), wxString::FromUTF8(to), body,
                           wxDateTime::Now() - wxTimeSpan::Minutes(minutesAgo), false);
}

ChatPanel* PanelShotPanel(ChatDialog& window)
{
    return window.Conversations().PanelOf(PanelShotBuyer);
}

// The chat window serving one buyer, with the buyer's conversation open, at the shot's size.
ChatDialog* PanelShotWindow(wxWindow* parent, const wxString& buyerName = wxString::FromUTF8("陈小姐"))
{
    if (!UserManager::Instance()->GetCurrentUser())
    {
        auto merchant = std::make_shared<UserInfo>("demo@im.korvex.test");
        merchant->SetIdType(2);
        UserManager::Instance()->SetCurrentUser(merchant);
    }
    const GalleryArtFolder art;
    auto* window = new ChatDialog(parent);
    window->SetSize(wxRect(wxPoint(0, 0), parent->GetClientSize()));
    auto buyer = std::make_shared<UserInfo>(wxString::FromUTF8(PanelShotBuyer));
    UserManager::Instance()->SetUser(buyer->GetUserJid(), buyer);
    buyer->SetNickName(buyerName);
    buyer->SetIdType(1);
    buyer->SetXmppShow(6);
    window->Conversations().InsertConversation(buyer->GetUserJid(), false, true);
    window->Show();
    return window;
}

// Straight to the panel: the shots are about what it draws, not about the window's alerts.
ChatDialog* BuildConversation(wxWindow* parent, const wxString& buyerName)
{
    const wxString photo = PanelShotPictures + "dress.png";
    ChatDialog* window = PanelShotWindow(parent, buyerName);
    if (ChatPanel* panel = PanelShotPanel(*window))
    {
        // The photo's download is staged: the engine's transfers do not run in the gallery.
        HttpTranscationDelegate* builder = panel->GetTranscationDelegate();
        panel->SetTranscationDelegate(nullptr);
        const char* own = "demo@im.korvex.test";
        Message entered = PanelShotMessage(PanelShotBuyer, own, wxString::FromUTF8("买家正在浏览：夏季碎花连衣裙"), 10);
        entered.SetSubject(Message::subjectSys);
        panel->DeliverMessages(
            {entered, PanelShotMessage(PanelShotBuyer, own, wxString::FromUTF8("你好，这件连衣裙有M码吗？[emo:0101]"), 9),
             PanelShotMessage(PanelShotBuyer, own, "[img:" + photo + "]", 8),
             PanelShotMessage(own, PanelShotBuyer, wxString::FromUTF8("有的亲，M码还有货[emo:0104]"), 7)});
        panel->SetTranscationDelegate(builder);
        const std::string png = PanelShotPhoto();
        wxMemoryInputStream bytes(png.data(), png.size());
        const wxBitmap picture(wxImage(bytes, wxBITMAP_TYPE_PNG));
        panel->GetHistoryView()->ReplaceBitmaps(photo, picture, picture);
    }
    return window;
}

wxWindow* BuildConversationShot(wxWindow* parent)
{
    return BuildConversation(parent, wxString::FromUTF8("陈小姐"));
}

// A buyer who chose a name longer than the title row and the message header: both cut it and
// keep the caption buttons, the presence and the time in view.
wxWindow* BuildLongNameShot(wxWindow* parent)
{
    return BuildConversation(parent, wxString::FromUTF8("陈小姐的夏季连衣裙与碎花长裙专营旗舰店官方认证客服咨询专用账号"));
}

wxWindow* BuildPicturesAndUploadShot(wxWindow* parent)
{
    const wxString missing = PanelShotPictures + "missing.png";
    const wxString loading = PanelShotPictures + "loading.png";
    const wxString onDemand = PanelShotPictures + "on-demand.png";
    ChatDialog* window = PanelShotWindow(parent);
    ChatPanel* panel = PanelShotPanel(*window);
    if (!panel)
        return window;
    // Pictures whose downloads never start: one still loading, one the store reports failed.
    // No transfer outlives the program.
    HttpTranscationDelegate* builder = panel->GetTranscationDelegate();
    panel->SetTranscationDelegate(nullptr);
    const char* own = "demo@im.korvex.test";
    panel->DeliverMessages({PanelShotMessage(PanelShotBuyer, own, "[img:" + missing + "]", 5),
                            PanelShotMessage(PanelShotBuyer, own, "[img:" + loading + "]", 4),
                            PanelShotMessage(PanelShotBuyer, own, "[img:" + onDemand + "]", 3)});
    panel->SetTranscationDelegate(builder);
    // A picture past the conversation's decoded bound, as the history shows it until clicked.
    const wxBitmap placeholder = ThemeProvider::Instance()->GetBitmap(ThemeBitmap::PictureOnDemand);
    panel->GetHistoryView()->ReplaceBitmaps(onDemand, placeholder, placeholder);
    FileDownloadEvent failed(wxID_ANY, FILE_DOWNLOAD_EVENT, 0);
    failed.SetUserJid(missing);
    panel->OnFileDownload(failed);
    MessageHistoryWindow* view = panel->GetHistoryView();
    view->AppendSystemMessageCancel(wxString::FromUTF8("文件上传中...42%  "), "upload://cancel", wxDateTime::Now());
    view->SetUploadCancelFlag(view->GetCurrentItemId(), true);
    return window;
}

// The history shows its newest entries once the window has its size.
void PreparePanelShot(wxWindow* window)
{
    window->Raise();
    if (ChatPanel* panel = PanelShotPanel(*static_cast<ChatDialog*>(window)))
    {
        panel->GetHistoryView()->ScrollToBottom();
        panel->GetHistoryView()->Update();
    }
}

const GalleryShotRegistration chatConversation({"shopdesk-chat", "conversation", PanelShotSize, BuildConversationShot,
                                                PreparePanelShot});
// The window at its first opening size and dragged larger: every column takes the space.
const GalleryShotRegistration chatSmall({"shopdesk-chat", "size-1024x600", wxSize(1024, 600), BuildConversationShot,
                                         PreparePanelShot});
const GalleryShotRegistration chatLarge({"shopdesk-chat", "size-1500x950", wxSize(1500, 950), BuildConversationShot,
                                         PreparePanelShot});
const GalleryShotRegistration chatLongName({"shopdesk-chat", "long-buyer-name", PanelShotSize, BuildLongNameShot,
                                            PreparePanelShot});
const GalleryShotRegistration chatPicturesAndUpload({"shopdesk-chat", "pictures-and-upload", PanelShotSize,
                                                     BuildPicturesAndUploadShot, PreparePanelShot});
}
