/*
 * Posts a dump file to the server as a multipart form and decides by the answer what becomes of
 * the file. UploadDump calls Send, which reads the file, picks a proxy and builds the body; a
 * delivered dump is deleted, and after any other result KeepForLater tries to rename it.
 * Exceptions from the HTTP library end in Send as a failed result, so they do not reach the upload
 * thread.
 */
#include "DumpUploader.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>

#include <cpprest/http_client.h>

#include "KeptDumpName.h"

namespace
{
const char* const UserAgent = "Breakpad/1.0 (Windows)";
const char* const BoundaryPrefix = "---------------------------";

// The lower-case name wins, and an empty variable counts as unset.
std::string Environment(const char* lowerName, const char* upperName)
{
    const char* value = std::getenv(lowerName);
    if (value == nullptr || *value == '\0')
        value = std::getenv(upperName);
    return value == nullptr ? std::string() : std::string(value);
}

// As the engine does: the proxy of the address's scheme from the environment, as
// "<scheme>://host:port".
std::string ProxyFor(const std::string& address)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    const bool https = address.rfind("https://", 0) == 0;
    std::string proxy = https ? Environment("https_proxy", "HTTPS_PROXY") : Environment("http_proxy", "HTTP_PROXY");
    if (proxy.empty())
        return proxy;
    const size_t schemeEnd = proxy.find("://");
    if (schemeEnd != std::string::npos)
        proxy = proxy.substr(schemeEnd + 3);
    while (!proxy.empty() && proxy.back() == '/')
        proxy.pop_back();
    return (https ? "https://" : "http://") + proxy;
}

std::string NewBoundary()
{
    std::random_device random;
    // Sixteen hex digits and the closing null.
    char numbers[17];
    // Each number is padded to eight digits. The random part makes it very unlikely that the
    // boundary also occurs inside the dump's bytes, where it would cut the file part short.
    std::snprintf(numbers, sizeof(numbers), "%08X%08X", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
    return BoundaryPrefix + std::string(numbers);
}

std::string FieldPart(const std::string& boundary, const std::string& name, const std::string& value)
{
    // The empty line separates the part's headers from its value, and the last line break is
    // needed before the next boundary.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

std::string BaseName(const std::string& path)
{
    // Without a slash rfind gives npos, and adding one wraps it to 0, so the whole path is
    // returned.
    return path.substr(path.rfind('/') + 1);
}

// The order is fixed by the form: two text fields, then the file, then the boundary with two more
// dashes, which marks the end of the body.
std::string Body(const std::string& boundary, const std::string& dumpPath, const std::string& userJid,
                 const std::string& bytes)
{
    // Only the base name: the full path would name the local user.
    return FieldPart(boundary, "type", "dump") + FieldPart(boundary, "userjid", userJid) + "--" + boundary
         + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + BaseName(dumpPath)
         + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
}
}

DumpUploader::DumpUploader(std::string address)
    : address_(std::move(address))
{
}

std::string DumpUploader::AddressFromEnvironment()
{
    const char* address = std::getenv("SHOPDESK_CRASH_UPLOAD_URL");
    // An empty variable counts as unset.
    return address && *address ? address : SHOPDESK_CRASH_UPLOAD_URL;
}

void DumpUploader::UploadDump(const DumpUploadJob& job) const
{
    // Only Delivered deletes the file; a rejected dump is kept just like one that could not be
    // sent.
    if (Send(job.dumpPath, job.userJid) == Delivered)
        std::remove(job.dumpPath.c_str());
    else
        KeepForLater(job.dumpPath, job.userJid);
}

DumpUploader::Result DumpUploader::Send(const std::string& dumpPath, const std::string& userJid) const
{
    std::ifstream file(dumpPath, std::ios::binary);
    if (!file)
        return Failed;
    // The extra parentheses keep this from being read as a function declaration. The whole dump is
    // held in memory, and Body copies it once more.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try
    {
        // The library's default time-out; certificates are checked.
        web::http::client::http_client_config config;
        const std::string proxy = ProxyFor(address_);
        if (!proxy.empty())
            config.set_proxy(web::web_proxy(web::uri(proxy)));
        web::http::client::http_client client(web::uri(address_), config);
        const std::string boundary = NewBoundary();
        web::http::http_request request(web::http::methods::POST);
        request.headers().add(web::http::header_names::user_agent, UserAgent);
        request.set_body(Body(boundary, dumpPath, userJid, bytes), "multipart/form-data; boundary=" + boundary);
        // Blocks this thread until the response headers arrive; a failed connection is thrown here
        // and caught below.
        const web::http::http_response response = client.request(request).get();
        const web::http::status_code status = response.status_code();
        if (status >= 400 && status <= 499)
            return Rejected;
        // Only status 200 means delivered; a 204, for instance, counts as failed and the dump
        // stays on disk.
        if (status != web::http::status_codes::OK)
            return Failed;
        // Reads the answer to its end, so a connection that breaks off midway throws and the dump
        // is not deleted.
        response.extract_vector().get();
        return Delivered;
    }
    catch (const std::exception&)
    {
        return Failed;
    }
}

// Renamed in its own folder and never over another file: on a clash it keeps its name.
void DumpUploader::KeepForLater(const std::string& dumpPath, const std::string& userJid)
{
    const size_t slash = dumpPath.rfind('/');
    // A path without a slash lies in the current folder. Staying in the same folder also keeps the
    // rename within one file system, which renameat2 requires.
    const std::string folder = slash == std::string::npos ? "." : dumpPath.substr(0, slash);
    const std::string target = folder + "/" + KeptDumpName::Of(BaseName(dumpPath), userJid);
    ::renameat2(AT_FDCWD, dumpPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
}
