// The phrase tip over a conversation's editor: "#" and a keyword typed, the matching team and
// personal phrases offered, the first one highlighted.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "MessageEditCtrl.h"
#include "VHeightListBox.h"
#include "chat/conversation/ChatPhraseTip.h"
#include "delegates/MainUi.h"
#include "dialogs/DialogLook.h"
#include "gallery/GalleryLoop.h"
#include "phrases/ShortcutPhraseTipDialog.h"

#include <memory>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/utils.h>
#include <wx/dcmemory.h>
#include <wx/brush.h>
#include <wx/panel.h>
#include <wx/pen.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
const wxSize PhraseTipShotSize(560, 300);

PhraseGroup PhraseTipShotGroup(const char* uid, std::initializer_list<const char*> phrases)
{
    PhraseGroup group;
    group.SetUid(uid);
    int number = 0;
    for (const char* text : phrases)
    {
        PhraseContent phrase(wxString::Format("%s-%d", uid, ++number));
        phrase.SetPhrasecontent(wxString::FromUTF8(text));
        group.AddPhrase(phrase);
    }
    return group;
}

// A conversation's editor with its phrase tip, as the chat panel holds them.
class PhraseTipShotEditor : public wxPanel
{
public:
    explicit PhraseTipShotEditor(wxWindow* parent) : wxPanel(parent)
    {
        SetBackgroundColour(*wxWHITE);
        editor = new MessageEditCtrl(this, wxID_ANY);
        editor->SetBackgroundColour(*wxWHITE);
        editor->SetTextFont(DialogLook::Font(14, false));
        editor->SetMargins(10, 8, 10, 8);
        editor->SetCharLimits(1000);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND);
        SetSizer(sizer);
        phrases = std::make_unique<ChatPhraseTip>(this, editor);
        // The tip shows when the shot is ready for it, over the raised window.
        phrases->SetPeriod(std::chrono::hours(1));
    }

    MessageEditCtrl* editor;
    std::unique_ptr<ChatPhraseTip> phrases;
};

wxWindow* BuildPhraseTipShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    ShortcutPhraseData& cache = MainUi::Instance()->GetShortcutPhraseData();
    cache.SetGroups(ShortcutPhraseData::GROUP_GROUP,
                    {PhraseTipShotGroup("G-3", {"本店所有商品支持七天无理由退换。", "亲，退货请填写退货单号，收到后 48 小时内退款。"})});
    cache.SetGroups(ShortcutPhraseData::PERSONAL_GROUP,
                    {PhraseTipShotGroup("G-1", {"亲，在的，请问有什么可以帮您？", "感谢您的支持，祝您生活愉快[表情:微笑]",
                                          "您好亲，本店所有商品均为正品，支持专柜验货，假一赔十，请放心购买。"})});
    cache.SetHasData(true);
    auto* shot = new PhraseTipShotEditor(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(shot, 1, wxEXPAND);
    parent->SetSizer(sizer);
    parent->Layout();
    shot->editor->AddText(wxString::FromUTF8("您好，#亲"));
    return shot;
}

void ShowPhraseTip(wxWindow* window)
{
    auto* shot = static_cast<PhraseTipShotEditor*>(window);
    // Windows of earlier shots may still lie on the screen.
    wxGetTopLevelParent(shot)->Raise();
    GalleryLoop::RunUntil([shot] { return shot->IsShownOnScreen(); });
    shot->phrases->UpdatePhraseTip();
    ShortcutPhraseTipDialog* tip = shot->phrases->GetTip();
    GalleryLoop::RunUntil([tip] { return tip && tip->IsShownOnScreen(); });
    // The picture reads the shot's window, which a popup is not part of: the tip's content
    // moves into the window, at the place where the tip shows.
    const wxRect shown(tip->GetScreenPosition() - shot->GetScreenPosition(), tip->GetSize());
    wxWindow* content = tip->GetList()->GetParent();
    content->Reparent(shot);
    content->SetSize(shown);
    content->Raise();
    content->Layout();
    tip->Dismiss();
    // The shot's own repaint does not wait for the moved content: GTK may paint it on a later
    // frame, after the picture was taken.
    auto painted = std::make_shared<bool>(false);
    content->Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
        *painted = true;
        event.Skip();
    });
    content->Refresh();
    GalleryLoop::RunUntil([painted] { return *painted; });
}

wxString ProbePhraseTip(const wxImage& picture)
{
    // The tip's grey frame lies over the white editor somewhere right of the caret.
    for (int x = 20; x < picture.GetWidth(); ++x)
    {
        if (picture.GetRed(x, 40) == 238 && picture.GetGreen(x, 40) == 238 && picture.GetBlue(x, 40) == 238)
            return wxString();
    }
    return "no phrase tip over the editor";
}

const GalleryShotRegistration phraseTipOverEditor({"shopdesk-phrasetip", "editor", PhraseTipShotSize, BuildPhraseTipShot,
                                                   ShowPhraseTip, nullptr, ProbePhraseTip});
} // namespace
