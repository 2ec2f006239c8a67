/*
 * Forwards each call to the "file/..." commands of the control listener, with arguments and
 * results packed as JSON. It keeps no copy of the server's files or uploads, so each query asks
 * the other process anew. A result without the expected key makes at() throw.
 */
#include "FileServerRemote.h"

#include "ControlJson.h"

FileServerRemote::FileServerRemote(ControlConnection connection, int port)
    : connection_(std::move(connection))
    , port_(port)
{
}

std::string FileServerRemote::GetAddress() const
{
    // Built from the port alone, without a call to the platform.
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FileServerRemote::AddFile(const std::string& path, const std::string& bytes) const
{
    web::json::value arguments = web::json::value::object();
    arguments["path"] = web::json::value::string(path);
    // The path goes as plain text, but the contents go through Bytes, since a file need not be
    // valid UTF-8.
    arguments["bytes"] = ControlJson::Bytes(bytes);
    connection_.Call("file/AddFile", arguments);
}

void FileServerRemote::QueueUploadReply(const FileServer::Reply& reply) const
{
    web::json::value arguments = web::json::value::object();
    arguments["reply"] = ControlJson::Encode(reply);
    connection_.Call("file/QueueUploadReply", arguments);
}

void FileServerRemote::HoldUploads() const
{
    connection_.Call("file/HoldUploads");
}

void FileServerRemote::ReleaseUploads() const
{
    connection_.Call("file/ReleaseUploads");
}

std::vector<FileServer::Request> FileServerRemote::GetUploads() const
{
    std::vector<FileServer::Request> uploads;
    const web::json::value result = connection_.Call("file/GetUploads");
    // Keeps the order of the reply's array.
    for (const web::json::value& upload : result.at("uploads").as_array())
        uploads.push_back(ControlJson::DecodeUpload(upload));
    return uploads;
}

bool FileServerRemote::WaitForUploads(size_t count, std::chrono::milliseconds timeout) const
{
    web::json::value arguments = web::json::value::object();
    arguments["count"] = web::json::value::number(static_cast<uint64_t>(count));
    arguments["timeoutMs"] = web::json::value::number(static_cast<int64_t>(timeout.count()));
    // The time-out goes out twice: as "timeoutMs" for the platform (10 seconds is 10000) and as
    // the wait given to the connection.
    return connection_.Call("file/WaitForUploads", arguments, timeout).at("done").as_bool();
}
