#pragma once

#include <map>
#include <string>

// What a test platform started with --control tells its tests, in "testplatform.json" beside
// the client's "im.cfg": the port of each server, the control listener's address and the
// token every control request must carry. The file is the owner's alone (mode 0600), since
// the token lets whoever holds it script the platform.
struct ControlFile
{
    static const char* const FileName;

    // "http://127.0.0.1:<port>".
    std::string controlAddress;
    std::string token;
    std::string xmppDomain;
    // By server name: "im", "korvex", "palmoraimg", "file", "xmpp".
    std::map<std::string, int> ports;

    int Port(const std::string& server) const;

    std::string Text() const;
    static ControlFile Parse(const std::string& text);
    // Replaces the folder's file in one step, so a reader never sees half of it.
    void Write(const std::string& folder) const;
    static ControlFile Read(const std::string& folder);
};
