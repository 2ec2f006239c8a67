#include "ShortcutPhraseDeleteTaskResult.h"

void ShortcutPhraseDeleteTaskResult::ParseInternalResult(const web::json::value& value)
{
    isDeleted_ = value.as_bool();
}
