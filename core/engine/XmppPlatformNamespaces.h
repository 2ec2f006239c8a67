#pragma once

#include <string>

namespace CoreXmpp
{
// The platform's own XMPP namespaces, from "platform.cfg": the extension namespace of chat
// messages and the notice namespace of server notices.
class XmppPlatformNamespaces
{
public:
    static std::string Extension();
    static std::string Notice();
};
}
