/*
 * Converts the records and scripted replies of the test servers to JSON and back, so that both
 * ends of a control call share one format. For each type, the encoder and decoder name the same
 * keys and must be changed together; decoders read with at(), so a missing key throws
 * json_exception and no default slips in. Bodies pass as base64 and the other texts as plain JSON
 * strings. The control commands decode replies and encode what the servers recorded, and the
 * opposite functions undo that.
 */
#include "ControlJson.h"

#include <vector>

#include <cpprest/asyncrt_utils.h>

namespace
{
using web::json::value;

// Headers become an array of [name, value] pairs and not an object, since an object has one value
// per name: two Set-Cookie headers stay two entries, in their order.
value HeaderList(const std::vector<std::pair<std::string, std::string>>& headers)
{
    value list = value::array(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i)
    {
        value pair = value::array(2);
        pair[0] = value::string(headers[i].first);
        pair[1] = value::string(headers[i].second);
        list[i] = pair;
    }
    return list;
}

// The reverse of HeaderList(). An entry with fewer than two elements throws at at(1), and an empty
// array gives no headers.
std::vector<std::pair<std::string, std::string>> DecodeHeaderList(const value& list)
{
    std::vector<std::pair<std::string, std::string>> headers;
    for (const value& pair : list.as_array())
        headers.emplace_back(pair.at(0).as_string(), pair.at(1).as_string());
    return headers;
}
}

// JSON strings hold text, while a body may hold any bytes, zero bytes included. "Hi" goes out as
// "SGk=", and an empty body as an empty string.
value ControlJson::Bytes(const std::string& bytes)
{
    return value::string(utility::conversions::to_base64(std::vector<unsigned char>(bytes.begin(), bytes.end())));
}

// Builds the string from the byte range and not from a C string, so a zero byte inside does not
// cut it short.
std::string ControlJson::DecodeBytes(const value& json)
{
    const std::vector<unsigned char> bytes = utility::conversions::from_base64(json.as_string());
    return std::string(bytes.begin(), bytes.end());
}

value ControlJson::Encode(const CannedReply& reply)
{
    value json = value::object();
    json["status"] = value::number(reply.status);
    json["body"] = Bytes(reply.body);
    json["contentType"] = value::string(reply.contentType);
    json["headers"] = HeaderList(reply.headers);
    return json;
}

// All four keys are required, even an empty header list, so a script must always send a whole
// reply.
CannedReply ControlJson::DecodeCannedReply(const value& json)
{
    CannedReply reply;
    reply.status = json.at("status").as_integer();
    reply.body = DecodeBytes(json.at("body"));
    reply.contentType = json.at("contentType").as_string();
    reply.headers = DecodeHeaderList(json.at("headers"));
    return reply;
}

value ControlJson::Encode(const RecordedRequest& request)
{
    // The request keeps its headers in a container of its own type, so they are copied into the
    // pair list that HeaderList() takes.
    std::vector<std::pair<std::string, std::string>> headers(request.headers.begin(), request.headers.end());
    value json = value::object();
    json["method"] = value::string(request.method);
    json["path"] = value::string(request.path);
    json["query"] = value::string(request.query);
    json["headers"] = HeaderList(headers);
    json["body"] = Bytes(request.body);
    return json;
}

RecordedRequest ControlJson::DecodeRecordedRequest(const value& json)
{
    RecordedRequest request;
    request.method = json.at("method").as_string();
    request.path = json.at("path").as_string();
    request.query = json.at("query").as_string();
    // Headers are added one by one through the container's own add(). The name headerValue keeps
    // clear of the alias "value", which means the JSON type here.
    for (const auto& [name, headerValue] : DecodeHeaderList(json.at("headers")))
        request.headers.add(name, headerValue);
    request.body = DecodeBytes(json.at("body"));
    return request;
}

// Carries the outcome in "accepted" beside what the client sent, so a refused login can be
// reported as well as a successful one.
value ControlJson::Encode(const XmppLoginRecord& login)
{
    value json = value::object();
    json["mechanism"] = value::string(login.mechanism);
    json["authzid"] = value::string(login.authzid);
    json["node"] = value::string(login.node);
    json["password"] = value::string(login.password);
    json["accepted"] = value::boolean(login.accepted);
    json["resource"] = value::string(login.resource);
    return json;
}

XmppLoginRecord ControlJson::DecodeLoginRecord(const value& json)
{
    XmppLoginRecord login;
    login.mechanism = json.at("mechanism").as_string();
    login.authzid = json.at("authzid").as_string();
    login.node = json.at("node").as_string();
    login.password = json.at("password").as_string();
    // Must be a JSON boolean; a 0 or 1 or the text "true" throws.
    login.accepted = json.at("accepted").as_bool();
    login.resource = json.at("resource").as_string();
    return login;
}

// An upload has no header list: the content type and user agent are fields of their own, so this
// form differs from that of a RecordedRequest.
value ControlJson::Encode(const FileServer::Request& upload)
{
    value json = value::object();
    json["method"] = value::string(upload.method);
    json["path"] = value::string(upload.path);
    json["query"] = value::string(upload.query);
    json["contentType"] = value::string(upload.contentType);
    json["userAgent"] = value::string(upload.userAgent);
    json["body"] = Bytes(upload.body);
    return json;
}

// Restores the fields that Encode() wrote, with the body turned back from base64 into the uploaded
// bytes.
FileServer::Request ControlJson::DecodeUpload(const value& json)
{
    FileServer::Request upload;
    upload.method = json.at("method").as_string();
    upload.path = json.at("path").as_string();
    upload.query = json.at("query").as_string();
    upload.contentType = json.at("contentType").as_string();
    upload.userAgent = json.at("userAgent").as_string();
    upload.body = DecodeBytes(json.at("body"));
    return upload;
}

// Overloads of Encode() are chosen by the argument's type, but the decoders take JSON alike and so
// need a name for each type.
value ControlJson::Encode(const FileServer::Reply& reply)
{
    value json = value::object();
    json["httpStatus"] = value::number(reply.httpStatus);
    json["body"] = Bytes(reply.body);
    json["contentType"] = value::string(reply.contentType);
    return json;
}

// Reads "httpStatus", so a reply written for an HTTP server, which has "status", throws here and
// is not taken for an upload reply.
FileServer::Reply ControlJson::DecodeUploadReply(const value& json)
{
    FileServer::Reply reply;
    reply.httpStatus = json.at("httpStatus").as_integer();
    reply.body = DecodeBytes(json.at("body"));
    reply.contentType = json.at("contentType").as_string();
    return reply;
}
