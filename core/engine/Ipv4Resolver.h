#pragma once

#include <string>

#include <boost/asio/ip/address_v4.hpp>

namespace CoreXmpp
{
// Resolves a host name to its first IPv4 address with the system resolver, on the caller's
// thread. Only IPv4 addresses are asked for, and only when the machine has an IPv4 address
// configured (AI_ADDRCONFIG).
class Ipv4Resolver
{
public:
    static bool Resolve(const std::string& host, boost::asio::ip::address_v4& address);
};
}
