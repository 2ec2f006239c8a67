#pragma once

#include <string>

// One SASL attempt as the test server saw it, and the resource bound after it.
struct XmppLoginRecord
{
    std::string mechanism;
    std::string authzid;
    std::string node;
    std::string password;
    bool accepted = false;
    std::string resource;
};
