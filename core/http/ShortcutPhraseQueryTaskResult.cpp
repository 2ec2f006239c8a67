#include "ShortcutPhraseQueryTaskResult.h"

namespace
{
const std::pair<const char*, ShortcutPhraseData::GROUP_TYPE> GroupKeys[] = {
    {"personalGroup", ShortcutPhraseData::PERSONAL_GROUP},
    {"groupGroup", ShortcutPhraseData::GROUP_GROUP},
    {"importGroup", ShortcutPhraseData::IMPORT_GROUP},
};
}

void ShortcutPhraseQueryTaskResult::ParseInternalResult(const web::json::value& value)
{
    const web::json::object& data = value.as_object();
    for (const auto& [key, type] : GroupKeys)
    {
        web::json::value groups;
        if (Parse(data, key, groups))
            ParseGroups(groups.as_array(), type, phraseData_);
    }
}

void ShortcutPhraseQueryTaskResult::ParseGroups(const web::json::array& groups, ShortcutPhraseData::GROUP_TYPE type,
                                                ShortcutPhraseData& data)
{
    for (const web::json::value& element : groups)
    {
        const web::json::object& object = element.as_object();
        PhraseGroup group;
        wxString text;
        if (Parse(object, "uid", text))
            group.SetUid(text);
        if (Parse(object, "groupname", text))
            group.SetGroupname(text);
        if (Parse(object, "createtime", text))
            group.SetCreatetime(text);
        web::json::value phrases;
        if (Parse(object, "phrases", phrases))
            ParsePhrases(phrases.as_array(), group);
        data.AddGroup(type, group);
    }
}

void ShortcutPhraseQueryTaskResult::ParsePhrases(const web::json::array& phrases, PhraseGroup& group)
{
    for (const web::json::value& element : phrases)
    {
        const web::json::object& object = element.as_object();
        PhraseContent phrase;
        wxString text;
        if (Parse(object, "phraseuid", text))
            phrase.SetPhraseuid(text);
        if (Parse(object, "phrasecontent", text))
            phrase.SetPhrasecontent(text);
        if (Parse(object, "phraseremark", text))
            phrase.SetPhraseremark(text);
        if (Parse(object, "createtime", text))
            phrase.SetCreatetime(text);
        group.AddPhrase(phrase);
    }
}
