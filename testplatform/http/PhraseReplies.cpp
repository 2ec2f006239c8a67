/*
 * Connects the phrase requests of two servers to one phrase store and to the data set. Requests
 * that read or change phrases go to the store, and so does an accepted upload on the file server.
 * The export is made from the data set instead, so it keeps showing the initial phrases whatever
 * the store has changed.
 */
#include "PhraseReplies.h"

#include <utility>

#include <cpprest/json.h>

void PhraseReplies::Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data, PhraseStore& store)
{
    using Change = CannedReply (PhraseStore::*)(const RecordedRequest&);
    // The store's methods share one signature, so a new request needs only a row here.
    const std::pair<const char*, Change> changes[] = {
        {"im/phrasegroup/findPhraseGroupAndPhrase", &PhraseStore::Find},
        {"im/phrasegroup/addPhraseGroup", &PhraseStore::AddGroup},
        {"im/phrasegroup/updatePhraseGroup", &PhraseStore::RenameGroup},
        {"im/phrasegroup/deletePhraseGroup", &PhraseStore::DeleteGroup},
        {"im/phrase/addPhrase", &PhraseStore::AddPhrase},
        {"im/phrase/updatePhrase", &PhraseStore::UpdatePhrase},
        {"im/phrase/deletePhrase", &PhraseStore::DeletePhrase},
    };
    // The method pointer is copied into the handler because the table is local to Install; the
    // store is held by reference.
    for (const auto& [path, change] : changes)
        imServer.SetDefaultHandler(path, [&store, change = change](const RecordedRequest& request) {
            return (store.*change)(request);
        });
    imServer.SetDefaultHandler("im/phrasegroup/exportExcelPhrase", [&data](const RecordedRequest&) { return ExportFile(data); });
    // This copy is made once, here, while the handler above builds the text for each request.
    fileServer.AddFile(ExportPath, ExportFile(data).body);
    fileServer.AddFile(TemplatePath, TemplateFile());
    fileServer.SetUploadListener("phrasegroup/importExcelPhrase",
                                 [&store](const FileServer::Request& request, const FileServer::Reply& reply) {
                                     // A refused upload must leave the store as it was. The
                                     // import's settings are in the upload's query.
                                     if (IsAccepted(reply))
                                         store.Import(request.query);
                                 });
}

std::string PhraseReplies::TemplateFile()
{
    // The columns must keep the order ExportFile writes: group name, content, remark.
    return "分组名称\t短语内容\t短语备注\n";
}

bool PhraseReplies::IsAccepted(const FileServer::Reply& reply)
{
    if (reply.httpStatus != 200)
        return false;
    // A body that is not JSON throws while parsing and counts as not accepted.
    try
    {
        const web::json::value body = web::json::value::parse(reply.body);
        return body.has_string_field("responsecode") && body.at("responsecode").as_string() == "x200";
    }
    catch (const web::json::json_exception&)
    {
        return false;
    }
}

CannedReply PhraseReplies::ExportFile(const TestDataSet& data)
{
    std::string text;
    for (const TestPhraseGroup& group : data.phraseGroups)
    {
        // A group without phrases leaves no line in the export.
        for (const TestPhrase& phrase : group.phrases)
            text += group.name + "\t" + phrase.content + "\t" + phrase.remark + "\n";
    }
    return CannedReply::Raw(200, text, "application/vnd.ms-excel");
}
