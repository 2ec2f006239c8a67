#include "ShortcutGroupDeleteTaskResult.h"

void ShortcutGroupDeleteTaskResult::ParseInternalResult(const web::json::value& value)
{
    isDeleted_ = value.as_bool();
}
