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

// Neither is ever destroyed: the engine singleton, built before them, removes its log stream
// while the process exits, after statics built later than it are gone.
std::mutex& XmppLogRegistry::Lock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<std::pair<IXmppLogStream*, XmppLogRegistry::Severity>>& XmppLogRegistry::Streams()
{
    static auto* streams = new std::vector<std::pair<IXmppLogStream*, Severity>>;
    return *streams;
}
}
