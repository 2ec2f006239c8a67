#include "ShortcutPhraseAddTaskResult.h"

void ShortcutPhraseAddTaskResult::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& data = value.as_object();
    Parse(data, "groupuid", groupUid_);
    wxString text;
    if (Parse(data, "phraseuid", text))
        phraseContent_.SetPhraseuid(text);
    if (Parse(data, "phrasecontent", text))
        phraseContent_.SetPhrasecontent(text);
    if (Parse(data, "phraseremark", text))
        phraseContent_.SetPhraseremark(text);
}
