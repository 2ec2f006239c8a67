#pragma once

#include "CannedReply.h"
#include "FileServer.h"
#include "HttpTestServer.h"
#include "RecordedRequest.h"
#include "TestDataSet.h"

// The IM server's quick phrases: the merchant's, the team's and the imported groups; adding,
// renaming and deleting groups and phrases (answered with what the request named, new ids
// made up); the phrase export file, on the IM server and as a file of the file server, where
// the phrase import is uploaded too.
class PhraseReplies
{
public:
    static constexpr const char* ExportPath = "/im/phrasegroup/exportExcelPhrase";

    // `data` must outlive the server.
    static void Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data);

    static CannedReply FindGroups(const TestDataSet& data);
    static CannedReply GroupSaved(const RecordedRequest& request);
    static CannedReply PhraseSaved(const RecordedRequest& request);
    // The phrases as tab-separated text, one per line, group name first.
    static CannedReply ExportFile(const TestDataSet& data);
};
