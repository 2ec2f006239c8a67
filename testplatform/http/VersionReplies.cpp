/*
 * Answers the client's version check from the data set's update entry. Install publishes the
 * package on the file server first and fixes its address; Check then builds the reply for each
 * request, hashing the package bytes through Sha1Hex. An empty state means no update throughout.
 */
#include "VersionReplies.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

void VersionReplies::Install(HttpTestServer& imServer, FileServer& fileServer, const TestDataSet& data)
{
    std::string packageUrl;
    if (!data.update.state.empty())
    {
        fileServer.AddFile(data.update.packagePath, data.update.packageBytes);
        packageUrl = fileServer.GetAddress() + data.update.packagePath;
    }
    // The address is copied at this point while the update entry is read for each request, so an
    // update must be in the data set before Install for its address to be sent.
    imServer.SetDefaultHandler("im/versioninfo/checkversionupdate", [&data, packageUrl](const RecordedRequest&) {
        return Check(data.update, packageUrl);
    });
}

CannedReply VersionReplies::Check(const TestUpdate& update, const std::string& packageUrl)
{
    using web::json::value;
    value reply = value::object();
    reply["state"] = value::string(update.state.empty() ? "0" : update.state);
    reply["description"] = value::string("");
    reply["url"] = value::string("");
    reply["newUrl"] = value::string(packageUrl);
    reply["newDescription"] = value::string(update.newDescription);
    reply["fileHash"] = value::string(update.state.empty() ? "" : Sha1Hex(update.packageBytes));
    return CannedReply::Envelope(200, reply);
}

std::string VersionReplies::Sha1Hex(const std::string& bytes)
{
    std::string digest;
    CryptoPP::SHA1 sha1;
    // `true` pumps all of `bytes` through the chain during construction, so `digest` is complete
    // right after: 20 bytes as 40 upper-case hex digits. Each filter owns and deletes the one
    // attached to it.
    CryptoPP::StringSource source(bytes, true,
                                  new CryptoPP::HashFilter(sha1, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest))));
    return digest;
}
