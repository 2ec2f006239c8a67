/*
 * Reads both namespaces from the platform configuration on each call and returns them as UTF-8
 * text.
 */
#include "XmppPlatformNamespaces.h"

#include "PlatformConfig.h"

namespace CoreXmpp
{
std::string XmppPlatformNamespaces::Extension()
{
    return PlatformConfig::Instance().GetXmppExtensionNamespace().utf8_string();
}

std::string XmppPlatformNamespaces::Notice()
{
    return PlatformConfig::Instance().GetXmppNoticeNamespace().utf8_string();
}
}
