#include "chat/window/ChatContactSearch.h"

#include "dialogs/SearchContactDialog.h"

ChatContactSearch::ChatContactSearch(wxWindow* parent, UiUpdateBase* owner, HttpTranscationDelegate* builder)
    : parent_(parent), owner_(owner), builder_(builder)
{
}

void ChatContactSearch::Show()
{
    if (!dialog_)
    {
        dialog_ = new SearchContactDialog(parent_);
        dialog_->SetOwner(owner_);
        dialog_->SetRequestBuilder(builder_);
    }
    dialog_->Present();
}

void ChatContactSearch::OnAnswer(IMsg* answer)
{
    if (dialog_ && dialog_->IsOpen())
        dialog_->OnSearchResult(answer);
}
