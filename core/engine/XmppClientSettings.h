#pragma once

#include <string>

#include <boost/asio/ip/address_v4.hpp>

namespace CoreXmpp
{
// One login: the TCP connection goes to address and port, the stream to domain; the client
// authenticates as user with password and asks for resource.
struct XmppClientSettings
{
    std::string user;
    std::string domain;
    std::string resource;
    std::string password;
    boost::asio::ip::address_v4 address;
    unsigned short port = 0;
};
}
