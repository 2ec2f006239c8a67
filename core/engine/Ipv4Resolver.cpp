/*
 * Asks getaddrinfo for IPv4 addresses and copies out the first usable one; the call blocks the
 * caller until the system resolver answers.
 */
#include "Ipv4Resolver.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace CoreXmpp
{
bool Ipv4Resolver::Resolve(const std::string& host, boost::asio::ip::address_v4& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* results = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0)
        return false;
    bool found = false;
    for (addrinfo* entry = results; entry && !found; entry = entry->ai_next)
    {
        if (entry->ai_family != AF_INET || !entry->ai_addr)
            continue;
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        address = boost::asio::ip::address_v4(ntohl(ipv4->sin_addr.s_addr));
        found = true;
    }
    freeaddrinfo(results);
    return found;
}
}
