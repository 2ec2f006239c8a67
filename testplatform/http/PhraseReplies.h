#pragma once

#include "CannedReply.h"
#include "FileServer.h"
#include "HttpTestServer.h"
#include "PhraseStore.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The IM server's quick phrases: the merchant's, the team's and the imported groups, read and
// changed through the phrase store; the phrase export file, on the IM server and as a file of
// the file server, where the phrase import is uploaded and applied to the store, and the
// import's template.
class PhraseReplies
{
public:
    static constexpr const char* ExportPath = "/im/phrasegroup/exportExcelPhrase";
    // The import's spreadsheet template on the file server, as "platform.cfg" names it.
    static constexpr const char* TemplatePath = "/templates/phrase-import.xls";

    // `data` and `store` must outlive the server.
    static void Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data, PhraseStore& store);

    // The phrases as tab-separated text, one per line, group name first.
    static CannedReply ExportFile(const TestDataSet& data);
    // The template: the column heads of that text.
    static std::string TemplateFile();
    // Whether an upload reply is the server's acceptance ("responsecode" "x200" with HTTP 200).
    static bool IsAccepted(const FileServer::Reply& reply);
};
