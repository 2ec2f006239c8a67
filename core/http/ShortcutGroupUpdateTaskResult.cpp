#include "ShortcutGroupUpdateTaskResult.h"

void ShortcutGroupUpdateTaskResult::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& data = value.as_object();
    wxString text;
    if (Parse(data, "groupuid", text))
        groupInfo_.SetUid(text);
    if (Parse(data, "groupname", text))
        groupInfo_.SetGroupname(text);
}
