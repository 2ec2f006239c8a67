/*
 * Builds one remote object per server from a control file, each with its own connection to the
 * same address and token.
 */
#include "TestPlatformRemote.h"

namespace
{
ControlConnection ConnectionTo(const ControlFile& control)
{
    return ControlConnection(control.controlAddress, control.token);
}
}

// For the HTTP servers the same name picks the port and prefixes the commands, so both must agree.
TestPlatformRemote::TestPlatformRemote(const ControlFile& control)
    : control_(control)
    , imServer_(ConnectionTo(control), "im", control.Port("im"))
    , korvexServer_(ConnectionTo(control), "korvex", control.Port("korvex"))
    , imageServer_(ConnectionTo(control), "palmoraimg", control.Port("palmoraimg"))
    , fileServer_(ConnectionTo(control), control.Port("file"))
    , xmppServer_(ConnectionTo(control), control.xmppDomain, static_cast<unsigned short>(control.Port("xmpp")))
{
}

TestPlatformRemote TestPlatformRemote::FromFolder(const std::string& folder)
{
    return TestPlatformRemote(ControlFile::Read(folder));
}
