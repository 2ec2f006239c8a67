#pragma once

#include "IMsgResult.h"

// The reply of a group deletion: "data" is whether it was deleted.
class ShortcutGroupDeleteTaskResult : public IMsgResult
{
public:
    ~ShortcutGroupDeleteTaskResult() override = default;

    // The JSON library throws when "data" is not a boolean.
    void ParseInternalResult(const web::json::value& value) override;

    bool GetIsDeleted() const { return isDeleted_; }
    void SetIsDeleted(bool isDeleted) { isDeleted_ = isDeleted; }

private:
    bool isDeleted_ = false;
};
