#pragma once

#include "IMsgResult.h"
#include "PhraseGroup.h"

// The reply of a phrase-group add: the group's uid and name.
class ShortcutGroupAddTaskResult : public IMsgResult
{
public:
    ~ShortcutGroupAddTaskResult() override = default;

    // The JSON library throws when "data" is not an object.
    void ParseInternalResult(const web::json::value& value) override;

    PhraseGroup GetGroupInfo() const { return groupInfo_; }

private:
    PhraseGroup groupInfo_;
};
