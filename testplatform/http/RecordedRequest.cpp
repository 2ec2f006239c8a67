#include "RecordedRequest.h"

#include <sstream>

#include <cpprest/base_uri.h>

std::map<std::string, std::string> RecordedRequest::DecodeForm(const std::string& text)
{
    std::map<std::string, std::string> fields;
    std::istringstream pairs(text);
    std::string pair;
    while (std::getline(pairs, pair, '&'))
    {
        if (pair.empty())
            continue;
        const auto equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        fields[web::uri::decode(name)] = web::uri::decode(value);
    }
    return fields;
}
