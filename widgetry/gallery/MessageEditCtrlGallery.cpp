// The message editor: empty with its hint, mixed content, a selection and the caret.
#include "GalleryRegistry.h"
#include "MessageEditCtrl.h"
#include "MessageEditCtrlData.h"

#include <wx/image.h>

namespace
{
const wxSize EditorShotSize(320, 120);

// The base of every editor shot: the empty one shows it as it is, the others add their content to
// it.
MessageEditCtrl* GalleryEditor(wxWindow* parent)
{
    auto* editor = new MessageEditCtrl(parent, wxID_ANY, wxDefaultPosition, EditorShotSize);
    editor->SetBackgroundColour(*wxWHITE);
    editor->SetBorderColor(wxColour(200, 200, 200));
    editor->SetTextFont(wxFont(wxFontInfo(11)));
    editor->SetHintText(wxString::FromUTF8("请输入回复内容"));
    editor->SetHintTextColor(wxColour(160, 160, 160));
    return editor;
}

MessageEditCtrl* GalleryMixedEditor(wxWindow* parent)
{
    MessageEditCtrl* editor = GalleryEditor(parent);
    editor->AddText(wxString::FromUTF8("您好，这是商品图 "));
    editor->ReplaceWithEmoji("0101", true);
    wxImage picture(90, 60);
    // Background first, then the inset over it. The inset covers x 10 to 49 and y 10 to 39,
    // leaving margins of 10 pixels left and above, 40 right and 20 below.
    picture.SetRGB(wxRect(0, 0, 90, 60), 70, 130, 200);
    picture.SetRGB(wxRect(10, 10, 40, 30), 240, 200, 60);
    editor->ReplaceWithMemoryBitmap(wxBitmap(picture), true);
    editor->AddText(" ok");
    return editor;
}

// Ligatures, kerning, right-to-left runs, Chinese with Latin, emoji sequences and a long word,
// with a selection across the mixed directions.
const GalleryShotRegistration editorShapedText({
    "messageeditctrl", "shaped-text", wxSize(320, 220),
    [](wxWindow* parent) {
        MessageEditCtrl* editor = GalleryEditor(parent);
        // GalleryEditor makes the editor 120 high, but this shot is 220 high; the full size is set
        // before the text goes in.
        editor->SetSize(wxSize(320, 220));
        editor->AddText(wxString::FromUTF8(
            "offline office waffle AV To\nمرحبا لا and שלום עולם 42\n买家你好，order 已发货。\nok 👍🏽 👨‍👩‍👧 🇨🇳 1️⃣\n"
            "Pneumonoultramicroscopicsilicovolcanoconiosisofficewaffle"));
        return editor;
    },
    [](wxWindow* control) {
        // The cast holds because `control` is what this shot's own `build` returned. The selection
        // is made on the data object, not through the window, so a repaint is requested here.
        auto* editor = static_cast<MessageEditCtrl*>(control);
        editor->Data().SelectAll();
        editor->Refresh();
    }});

const GalleryShotRegistration editorEmptyHint({
    "messageeditctrl", "empty-hint", EditorShotSize, [](wxWindow* parent) { return GalleryEditor(parent); }, {}});

const GalleryShotRegistration editorMixed({
    "messageeditctrl", "text-emoji-image", EditorShotSize,
    [](wxWindow* parent) { return GalleryMixedEditor(parent); }, {}});

// Same content as the "text-emoji-image" shot, so the two pictures differ only by the selection.
const GalleryShotRegistration editorSelection({
    "messageeditctrl", "selection", EditorShotSize, [](wxWindow* parent) { return GalleryMixedEditor(parent); },
    [](wxWindow* control) {
        auto* editor = static_cast<MessageEditCtrl*>(control);
        editor->Data().SelectAll();
        editor->Refresh();
    }});

const GalleryShotRegistration editorCaret({
    "messageeditctrl", "caret", EditorShotSize,
    [](wxWindow* parent) {
        MessageEditCtrl* editor = GalleryEditor(parent);
        // The frame is still hidden while `build` runs, so `prepare` asks for the focus again once
        // it is shown.
        editor->SetFocus();
        editor->AddText("caret here");
        return editor;
    },
    [](wxWindow* control) { control->SetFocus(); }});
} // namespace
