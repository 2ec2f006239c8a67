#pragma once

#include <wx/string.h>

#include "HttpMessage.h"
#include "phrases/PhraseSource.h"

class UiUpdateBase;

// Builds and posts a panel's phrase requests for its host module. Values the answer handler
// needs back travel as kept (unsent) parameters.
class PhraseRequestSender
{
public:
    // The answers go to the module `ownerId`, whose id text is `ownerText`.
    PhraseRequestSender(UiUpdateBase* owner, int ownerId, const wxString& ownerText)
        : owner_(owner), ownerId_(ownerId), ownerText_(ownerText)
    {
    }

    void AddGroup(int handle, const PhraseSource& source, const wxString& name);
    void RenameGroup(int handle, const wxString& groupUid, const wxString& name);
    void DeleteGroup(int handle, const wxString& groupUid);
    void AddPhrase(int handle, const wxString& groupUid, const wxString& content, const PhraseSource& target,
                   const wxString& remark);

    // An edit that may move the phrase to another group or source.
    struct Edit
    {
        int handle = 0;
        PhraseSource target;
        wxString groupUid;
        wxString phraseUid;
        wxString content;
        wxString remark;
        int deleteCode = 0;
        wxString oldGroupUid;
        long itemId = 0;
    };
    void UpdatePhrase(const Edit& edit);
    void DeletePhrase(int handle, const wxString& groupUid, const wxString& phraseUid, long itemId);
    void Query(const wxString& addressees, bool import, bool team, bool person);

private:
    HttpMessage* NewRequest(MSG_TYPE type, const char* address, IMsgResult* parser) const;

    UiUpdateBase* owner_;
    int ownerId_;
    wxString ownerText_;
};
