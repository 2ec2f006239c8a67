#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ControlConnection.h"
#include "FileServer.h"

// The file server of a test platform in another process, scripted through its control
// listener: the calls of FileServer by the same names.
class FileServerRemote
{
public:
    FileServerRemote(ControlConnection connection, int port);

    int GetPort() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string GetAddress() const;

    void AddFile(const std::string& path, const std::string& bytes) const;
    void QueueUploadReply(const FileServer::Reply& reply) const;
    void HoldUploads() const;
    void ReleaseUploads() const;

    std::vector<FileServer::Request> GetUploads() const;
    bool WaitForUploads(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    ControlConnection connection_;
    int port_;
};
