/*
 * Reads an IM reply's envelope in a fixed order: code and error text first, then, for a 2xx code,
 * the whole reply through ParseReply before its "data" through ParseData.
 */
#include "IMHttpUserTaskResultBase.h"

#include <stdexcept>
#include <string>

#include "ReadJsonField.h"

int IMHttpUserTaskResultBase::ReadResponseCode(const web::json::object& reply)
{
    wxString text;
    if (!ReadJsonField(reply, "responsecode", text))
        throw std::runtime_error("Can't get HTTP request's response status.");
    if (text.length() < 2)
        throw std::invalid_argument("The HTTP response status is empty.");
    // "x200" loses its first character and gives 200; text without a number makes std::stoi throw.
    return std::stoi(text.Mid(1).utf8_string());
}

void IMHttpUserTaskResultBase::ParseObject(const web::json::object& object)
{
    responseCode_ = ReadResponseCode(object);
    ReadJsonField(object, "errorinfo", errorInfo_);
    if (responseCode_ < 200 || responseCode_ > 299)
        return;
    const auto data = object.find("data");
    if (data == object.end())
        throw std::runtime_error("No additional data found in the HTTP response.");
    ParseReply(object);
    ParseData(data->second);
}
