#pragma once

#include "BorderlessDialog.h"

#include <memory>

class MessageEditCtrl;
class MessageEditCtrlContentChangedEvent;
class RoundedCornerButton;
class WebPage;
class wxBoxSizer;
class wxPanel;
class wxStaticText;
class wxWebView;

// The layout and the shared behaviour of the two input dialogs: a prompt page, an editor
// with a character counter, a red error line and two buttons. Members are public: callers
// set the editor's limit, hint and text, the counter's limit and the buttons directly.
class UserInputTitleDialogGui : public BorderlessDialog
{
public:
    static constexpr int PromptLinePixels = 16;
    static constexpr int PromptLineCharacters = 30;

    explicit UserInputTitleDialogGui(wxWindow* parent);
    ~UserInputTitleDialogGui() override;

    // Writes the prompt page and gives it 16 pixels per started line of 30 shown characters.
    void SetMessage(const wxString& html);
    static int PromptHeight(const wxString& html);
    static wxString PromptPage(const wxString& html);
    // Applies the look, fits and places the box in the middle of the screen before it maps, so
    // that it shows where it stays.
    bool Show(bool show = true) override;

    // The page helper of the prompt view; null before the first SetMessage.
    WebPage* GetPromptPage() const { return m_promptPage.get(); }

    wxPanel* m_outerPanel;
    wxPanel* m_innerPanel;
    // Made by the first prompt: a dialog without one starts no web engine.
    wxWebView* m_promptView;
    MessageEditCtrl* m_editor;
    wxStaticText* m_counter;
    wxBoxSizer* m_buttonRow;
    wxStaticText* m_errorText;
    RoundedCornerButton* m_cancelButton;
    RoundedCornerButton* m_okButton;
    wxStaticText* m_skipLink;

    // The number behind the counter's slash: the same as the editor's limit.
    int m_maxChars = 0;
    // When set, an empty editor is refused with it.
    wxString m_emptyMessage;

protected:
    virtual void OnCancelButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOkButtonClick(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSkipLinkUp(wxMouseEvent& event) { event.Skip(); }

    // Shows the refusal and answers true when the editor may not be empty and is.
    bool RefuseEmptyInput();

private:
    void BuildLayout();
    // The look, the size and the place, before the box maps.
    void PrepareShown();
    void BuildButtonRow();
    void ApplyLook();
    void StyleEditor();
    void RouteEditorScrolling();
    void UpdateCounter();
    void OnContentChanged(MessageEditCtrlContentChangedEvent& event);
    void BindHandlers();
    void UnbindHandlers();

    wxBoxSizer* m_innerSizer;
    std::unique_ptr<WebPage> m_promptPage;
    bool m_editorRouted = false;
};
