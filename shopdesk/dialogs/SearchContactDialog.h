#pragma once

#include <memory>
#include <vector>

#include "dialogs/SearchContactDialogGui.h"
#include "dialogs/SearchResultPage.h"

class HttpTranscationDelegate;
class IMsg;
class UiUpdateBase;
class UserInfo;
class WebPage;
class wxWebViewEvent;

// Finds a buyer who is in no contact list, by user name, phone or e-mail (mode 0) or by order
// id (mode 1), and starts a conversation with the hit the merchant picks. The chat window owns
// it: it sets the owner and the request builder, shows it on request, and hands it the search
// answers while it is shown. Hits with an order come first; the page of hits selects one by
// asking for a new window whose address names the JID after its first ":". Closing hides the
// dialog for the next time.
class SearchContactDialog : public SearchContactDialogGui
{
public:
    explicit SearchContactDialog(wxWindow* parent);
    ~SearchContactDialog() override;

    void SetOwner(UiUpdateBase* owner) { owner_ = owner; }
    void SetRequestBuilder(HttpTranscationDelegate* builder) { builder_ = builder; }
    // Shows the dialog and brings it to the front.
    void Present();
    // Between `Present` and the merchant's close; unlike the toolkit's shown state it is not
    // turned back on by a late report of the display.
    bool IsOpen() const { return open_; }
    // The answer of a search request.
    void OnSearchResult(IMsg* answer);

    const std::vector<std::shared_ptr<UserInfo>>& GetHits() const { return hits_; }
    const wxString& GetSelectedJid() const { return selectedJid_; }
    const wxString& GetShownPage() const { return shownPage_; }
    WebPage* GetResultsPage() const { return page_.get(); }
    int GetMode() const;

protected:
    void OnCloseRequest(wxCloseEvent& event) override;
    void OnSearchEnter(wxCommandEvent& event) override;
    void OnFind(wxCommandEvent& event) override;
    void OnStartChat(wxCommandEvent& event) override;
    void OnCloseButton(wxCommandEvent& event) override;
    void OnModeSelected(wxCommandEvent& event) override;
    void OnModeListOpened(wxCommandEvent& event) override;
    void OnModeListClosed(wxCommandEvent& event) override;

private:
    void ApplyLook();
    void StyleModeList();
    void StyleButtons();
    void Search();
    void ShowResults();
    void ShowMessage(const wxString& text);
    void Refit();
    void ResetForClose();
    bool SelectFromAddress(const wxString& address);
    void OnPageLoaded(wxWebViewEvent& event);

    SearchResultPage::Templates templates_;
    std::unique_ptr<WebPage> page_;
    std::vector<std::shared_ptr<UserInfo>> hits_;
    wxString selectedJid_;
    wxString shownPage_;
    UiUpdateBase* owner_ = nullptr;
    HttpTranscationDelegate* builder_ = nullptr;
    bool open_ = false;
};
