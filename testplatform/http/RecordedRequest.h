#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <cpprest/http_headers.h>

// One request as a test server received it, exactly as it came over the wire.
struct RecordedRequest
{
    std::string method;
    // Without the leading "/", so it reads like the client's relative address.
    std::string path;
    // Still percent-encoded; empty without a query.
    std::string query;
    web::http::http_headers headers;
    std::string body;

    // The header's value (name in any letter case); empty when absent.
    std::string Header(const std::string& name) const
    {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
    bool HasHeader(const std::string& name) const { return headers.has(name); }
    // The decoded fields of a form body or query ("a=1&b=2&"); later keys overwrite.
    static std::map<std::string, std::string> DecodeForm(const std::string& text);
    // The decoded fields in wire order: the form body of a POST, else the query.
    std::vector<std::pair<std::string, std::string>> Fields() const;
    // The first field of that name, decoded; empty when absent.
    std::string Field(const std::string& name) const;
    bool HasField(const std::string& name) const;
    static std::vector<std::pair<std::string, std::string>> DecodePairs(const std::string& text);
};
