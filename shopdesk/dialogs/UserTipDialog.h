#pragma once

#include "dialogs/UserTipDialogGui.h"

#include <memory>

class WebPage;

// The general message box: a one-line message or a short HTML page, and at most two buttons
// (wxID_OK for the first, wxID_CANCEL for the second). Modal for questions and errors; modeless as a
// notice that hides itself after the time the caller gives. A modal run ends only by its
// buttons: close requests and Escape leave it open.
class UserTipDialog : public UserTipDialogGui
{
public:
    // What callers give a notice: a short one, and one with more to read.
    static constexpr int BriefNoticeMs = 1000;
    static constexpr int NoticeMs = 3000;

    explicit UserTipDialog(wxWindow* parent);
    ~UserTipDialog() override;

    // `html` is inserted as markup: text from anyone else goes through ConvertTextToHtml.
    void SetMessage(const wxString& html);
    void SetPlainMessage(const wxString& text);
    void SetFirstButtonLabel(const wxString& label);
    void SetSecondButtonLabel(const wxString& label);

    // Placed in the middle of the screen before it maps, so that it shows where it stays.
    bool Show(bool show = true) override;
    // Without any shown button a modal run could never end: the first button then shows "确定".
    int ShowModal() override;
    // Shows the box without a modal loop and hides it after `hideAfterMs`.
    void ShowNotice(int hideAfterMs);

    static wxString MessagePage(const wxString& html);
    // The page helper of the message view; null before the first SetMessage.
    WebPage* GetMessagePage() const { return m_page.get(); }

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnBodyMouseEvents(wxMouseEvent& event) override;
    void OnFirstButtonClick(wxCommandEvent& event) override;
    void OnSecondButtonClick(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;

private:
    void ApplyLook();
    void EndWith(int result);

    std::unique_ptr<WebPage> m_page;
};
