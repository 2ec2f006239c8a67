#pragma once

#include "IMsgResult.h"

// The reply of a phrase deletion: "data" is whether it was deleted.
class ShortcutPhraseDeleteTaskResult : public IMsgResult
{
public:
    ~ShortcutPhraseDeleteTaskResult() override = default;

    // The JSON library throws when "data" is not a boolean.
    void ParseInternalResult(const web::json::value& value) override;

    bool GetIsDeleted() const { return isDeleted_; }
    void SetIsDeleted(bool isDeleted) { isDeleted_ = isDeleted; }

private:
    bool isDeleted_ = false;
};
