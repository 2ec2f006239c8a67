/*
 * Masks the secret part of a full JID's resource before the JID is logged.
 */
#include "JidForLog.h"

namespace
{
const char* const TokenMask = "******";
}

std::string JidForLog::WithoutToken(const std::string& jid)
{
    const std::size_t slash = jid.find('/');
    if (slash == std::string::npos || slash + 1 == jid.size())
        return jid;
    const std::size_t kind = jid.rfind('_');
    const std::string kept = kind == std::string::npos || kind < slash ? std::string() : jid.substr(kind);
    return jid.substr(0, slash + 1) + TokenMask + kept;
}
