#pragma once

#include "IMsgResult.h"
#include "ShortcutPhraseData.h"

// The reply of the phrase query: the user's groups of every kind with their phrases, in
// reply order. "importGroup" may be absent; a missing "personalGroup" or "groupGroup" counts
// as empty too.
class ShortcutPhraseQueryTaskResult : public IMsgResult
{
public:
    ~ShortcutPhraseQueryTaskResult() override = default;

    // The JSON library throws when "data" is not an object or a group list not an array.
    void ParseInternalResult(const web::json::value& value) override;

    ShortcutPhraseData GetPhraseData() const { return phraseData_; }

private:
    void ParseGroups(const web::json::array& groups, ShortcutPhraseData::GROUP_TYPE type, ShortcutPhraseData& data);
    static void ParsePhrases(const web::json::array& phrases, PhraseGroup& group);

    ShortcutPhraseData phraseData_;
};
