/*
 * Splits form or query text into decoded name and value pairs; the field look-ups decode the text
 * anew on each call, so they follow the request's current content.
 */
#include "RecordedRequest.h"

#include <sstream>

#include <cpprest/base_uri.h>

std::vector<std::pair<std::string, std::string>> RecordedRequest::DecodePairs(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> fields;
    std::istringstream pairs(text);
    std::string pair;
    while (std::getline(pairs, pair, '&'))
    {
        if (pair.empty())
            continue;
        // Only the first "=" splits: "a=1=2" gives "1=2", and "a" alone gives an empty value.
        const auto equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
        // Decoded only after splitting, so an encoded "%26" or "%3D" stays part of the text.
        fields.emplace_back(web::uri::decode(name), web::uri::decode(value));
    }
    return fields;
}

std::map<std::string, std::string> RecordedRequest::DecodeForm(const std::string& text)
{
    std::map<std::string, std::string> fields;
    for (auto& [name, value] : DecodePairs(text))
        fields[name] = std::move(value);
    return fields;
}

std::vector<std::pair<std::string, std::string>> RecordedRequest::Fields() const
{
    return DecodePairs(method == "POST" ? body : query);
}

// With "a=1&a=2" this returns "1", where DecodeForm keeps "2".
std::string RecordedRequest::Field(const std::string& name) const
{
    for (const auto& [key, value] : Fields())
    {
        if (key == name)
            return value;
    }
    return std::string();
}

bool RecordedRequest::HasField(const std::string& name) const
{
    for (const auto& field : Fields())
    {
        if (field.first == name)
            return true;
    }
    return false;
}
