/*
 * Stores and reads back the small JSON file through which a running platform tells its tests where
 * it listens. Write() sends the text to a partial file that only the owner can open and then
 * renames it over the real one; Read() loads the file and hands it to Parse(). Text() and Parse()
 * must agree on the key names, as a missing key makes Parse() throw.
 */
#include "ControlFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <cpprest/json.h>

namespace
{
// Uses the POSIX calls because a std::ofstream cannot set the mode. The mode is settled before the
// first byte is written, and a symbolic link at the path makes open() fail.
void WriteOwnerOnly(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot write " + path);
    // A file left from an earlier run keeps its mode through O_CREAT.
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // write() may take only part of the text, so the loop goes on from what is done; an
    // interrupted call is simply repeated.
    for (std::size_t done = 0; written && done < text.size();)
    {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    // Kept now because close() may change errno.
    const int error = errno;
    ::close(fd);
    if (!written)
        throw std::system_error(error, std::generic_category(), "cannot write " + path);
}
}

const char* const ControlFile::FileName = "testplatform.json";

// Throws for an unknown name, since a port of 0 would only fail later and less clearly.
int ControlFile::Port(const std::string& server) const
{
    const auto found = ports.find(server);
    if (found == ports.end())
        throw std::out_of_range("the test platform has no server named " + server);
    return found->second;
}

std::string ControlFile::Text() const
{
    web::json::value portTable = web::json::value::object();
    for (const auto& [server, port] : ports)
        portTable[server] = web::json::value::number(port);
    web::json::value root = web::json::value::object();
    root["control"] = web::json::value::string(controlAddress);
    root["token"] = web::json::value::string(token);
    root["xmppDomain"] = web::json::value::string(xmppDomain);
    root["ports"] = portTable;
    return root.serialize();
}

ControlFile ControlFile::Parse(const std::string& text)
{
    const web::json::value root = web::json::value::parse(text);
    ControlFile file;
    file.controlAddress = root.at("control").as_string();
    file.token = root.at("token").as_string();
    file.xmppDomain = root.at("xmppDomain").as_string();
    for (const auto& [server, port] : root.at("ports").as_object())
        file.ports[server] = port.as_integer();
    return file;
}

void ControlFile::Write(const std::string& folder) const
{
    const std::string path = folder + "/" + FileName;
    // In the same folder, because rename() works only within one file system. The renamed file
    // keeps its owner-only mode.
    const std::string partial = path + ".partial";
    WriteOwnerOnly(partial, Text());
    if (std::rename(partial.c_str(), path.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot write " + path);
}

ControlFile ControlFile::Read(const std::string& folder)
{
    const std::string path = folder + "/" + FileName;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}
