#include "PhraseReplies.h"

#include <atomic>

namespace
{
using web::json::value;

const char* const PhraseGroupKeys[] = {"personalGroup", "groupGroup", "importGroup"};

std::string PhraseNewId(const char* prefix)
{
    static std::atomic<int> next{1000};
    return prefix + std::to_string(next++);
}

std::string PhraseOr(const std::string& given, const char* prefix)
{
    return given.empty() ? PhraseNewId(prefix) : given;
}
}

void PhraseReplies::Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data)
{
    imServer.SetDefaultHandler("im/phrasegroup/findPhraseGroupAndPhrase",
                               [&data](const RecordedRequest&) { return FindGroups(data); });
    for (const char* path : {"im/phrasegroup/addPhraseGroup", "im/phrasegroup/updatePhraseGroup"})
        imServer.SetDefaultHandler(path, [](const RecordedRequest& request) { return GroupSaved(request); });
    for (const char* path : {"im/phrase/addPhrase", "im/phrase/updatePhrase"})
        imServer.SetDefaultHandler(path, [](const RecordedRequest& request) { return PhraseSaved(request); });
    for (const char* path : {"im/phrasegroup/deletePhraseGroup", "im/phrase/deletePhrase"})
        imServer.SetDefaultHandler(path, [](const RecordedRequest&) { return CannedReply::Envelope(200, value::boolean(true)); });
    imServer.SetDefaultHandler("im/phrasegroup/exportExcelPhrase", [&data](const RecordedRequest&) { return ExportFile(data); });
    fileServer.AddFile(ExportPath, ExportFile(data).body);
}

CannedReply PhraseReplies::FindGroups(const TestDataSet& data)
{
    value reply = value::object();
    for (int type = 0; type < 3; ++type)
    {
        value groups = value::array();
        for (const TestPhraseGroup& group : data.phraseGroups)
        {
            if (group.type != type)
                continue;
            value phrases = value::array();
            for (const TestPhrase& phrase : group.phrases)
            {
                value entry = value::object();
                entry["phraseuid"] = value::string(phrase.uid);
                entry["phrasecontent"] = value::string(phrase.content);
                entry["phraseremark"] = value::string(phrase.remark);
                entry["createtime"] = value::string("2025-12-01 09:00:00");
                phrases[phrases.size()] = entry;
            }
            value entry = value::object();
            entry["uid"] = value::string(group.uid);
            entry["groupname"] = value::string(group.name);
            entry["createtime"] = value::string("2025-12-01 09:00:00");
            entry["phrases"] = phrases;
            groups[groups.size()] = entry;
        }
        reply[PhraseGroupKeys[type]] = groups;
    }
    return CannedReply::Envelope(200, reply);
}

CannedReply PhraseReplies::GroupSaved(const RecordedRequest& request)
{
    value reply = value::object();
    reply["groupuid"] = value::string(PhraseOr(request.Field("groupuid"), "G-"));
    reply["groupname"] = value::string(request.Field("groupname"));
    return CannedReply::Envelope(200, reply);
}

CannedReply PhraseReplies::PhraseSaved(const RecordedRequest& request)
{
    value reply = value::object();
    reply["groupuid"] = value::string(request.Field("groupuid"));
    reply["phraseuid"] = value::string(PhraseOr(request.Field("phraseuid"), "PH-"));
    reply["phrasecontent"] = value::string(request.Field("phraseContent"));
    reply["phraseremark"] = value::string(request.Field("phraseRemark"));
    return CannedReply::Envelope(200, reply);
}

CannedReply PhraseReplies::ExportFile(const TestDataSet& data)
{
    std::string text;
    for (const TestPhraseGroup& group : data.phraseGroups)
    {
        for (const TestPhrase& phrase : group.phrases)
            text += group.name + "\t" + phrase.content + "\t" + phrase.remark + "\n";
    }
    return CannedReply::Raw(200, text, "application/vnd.ms-excel");
}
