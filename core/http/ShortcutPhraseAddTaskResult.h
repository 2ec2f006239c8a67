#pragma once

#include "IMsgResult.h"
#include "PhraseContent.h"

// The reply of a phrase addition: the new phrase and the uid of its group.
class ShortcutPhraseAddTaskResult : public IMsgResult
{
public:
    ~ShortcutPhraseAddTaskResult() override = default;

    // The JSON library throws when "data" is not an object.
    void ParseInternalResult(const web::json::value& value) override;

    PhraseContent GetPhraseContent() const { return phraseContent_; }
    wxString GetGroupUid() const { return groupUid_; }
    void SetGroupUid(const wxString& groupUid) { groupUid_ = groupUid; }

private:
    PhraseContent phraseContent_;
    wxString groupUid_;
};
