#include "XmppLogRegistry.h"

#include <algorithm>

#include "IXmppLogStream.h"

namespace CoreXmpp
{
void XmppLogRegistry::AddLogToStream(IXmppLogStream* stream, Severity minimum)
{
    const std::lock_guard<std::mutex> lock(Lock());
    Streams().emplace_back(stream, minimum);
}

void XmppLogRegistry::RemoveLogToStream(IXmppLogStream* stream)
{
    const std::lock_guard<std::mutex> lock(Lock());
    auto& streams = Streams();
    streams.erase(std::remove_if(streams.begin(), streams.end(),
                                 [stream](const auto& entry) { return entry.first == stream; }),
                  streams.end());
}

void XmppLogRegistry::Log(Severity severity, const std::string& line)
{
    // Under the lock, so that a stream being removed is never written to.
    const std::lock_guard<std::mutex> lock(Lock());
    for (const auto& [stream, minimum] : Streams())
    {
        if (severity < minimum)
            continue;
        std::size_t written = 0;
        int error = 0;
        stream->Write(line.data(), line.size(), &written, &error);
    }
}

std::mutex& XmppLogRegistry::Lock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::pair<IXmppLogStream*, XmppLogRegistry::Severity>>& XmppLogRegistry::Streams()
{
    static std::vector<std::pair<IXmppLogStream*, Severity>> streams;
    return streams;
}
}
