#pragma once

#include <string>

#include "CannedReply.h"
#include "FileServer.h"
#include "HttpTestServer.h"
#include "TestDataSet.h"

// The IM server's version check: no update unless the data set names one, whose package the
// file server then serves with its SHA-1 digest in the answer.
class VersionReplies
{
public:
    // `data` must outlive the server; the package, if any, is added to `fileServer`.
    static void Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data);

    static CannedReply Check(const TestUpdate& update, const std::string& packageUrl);
    static std::string Sha1Hex(const std::string& bytes);
};
