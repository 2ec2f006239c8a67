#pragma once

#include "IMsgResult.h"
#include "PhraseGroup.h"

// The reply of a phrase-group update: the group's uid and name.
class ShortcutGroupUpdateTaskResult : public IMsgResult
{
public:
    ~ShortcutGroupUpdateTaskResult() override = default;

    // The JSON library throws when "data" is not an object.
    void ParseInternalResult(const web::json::value& value) override;

    PhraseGroup GetGroupInfo() const { return groupInfo_; }

private:
    PhraseGroup groupInfo_;
};
