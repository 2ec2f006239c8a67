#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CoreXmpp
{
class IXmppLogStream;

// Where the XMPP layer writes its own diagnostics: every registered stream whose minimum
// severity the line reaches gets it, one write per line. Any thread may log or register.
class XmppLogRegistry
{
public:
    enum Severity
    {
        Verbose = 0,
        Info = 1,
        Warning = 2,
        Error = 3,
    };

    static void AddLogToStream(IXmppLogStream* stream, Severity minimum);
    static void RemoveLogToStream(IXmppLogStream* stream);
    static void Log(Severity severity, const std::string& line);

private:
    static std::mutex& Lock();
    static std::vector<std::pair<IXmppLogStream*, Severity>>& Streams();
};
}
