#pragma once

#include <string>

// Full JIDs as the log may show them. The platform's resource is "<token>_<client kind>": the
// server needs the token on the wire, but whoever reads the log must not learn it.
class JidForLog
{
public:
    // The JID with its resource's part before the last "_" (all of the resource when it has
    // none) replaced by "******"; a JID without a resource is unchanged.
    static std::string WithoutToken(const std::string& jid);
};
