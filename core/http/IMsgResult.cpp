/*
 * Marks a reply as parsed once the derived parser has run, and gives parsers typed readers that
 * hand over to ReadJsonField, with the type of the output argument choosing the overload.
 */
#include "IMsgResult.h"

#include "ReadJsonField.h"

void IMsgResult::ParseInternal(const web::json::value& value)
{
    ParseInternalResult(value);
    // Reached only when the parser returned: if it throws, IsHttpOk keeps its earlier value, which
    // is false for a result not parsed before.
    parsed_ = true;
}

bool IMsgResult::Parse(const web::json::object& object, const utility::string_t& key, web::json::value& out)
{
    return ReadJsonField(object, key, out);
}

bool IMsgResult::Parse(const web::json::object& object, const utility::string_t& key, wxString& out)
{
    return ReadJsonField(object, key, out);
}

bool IMsgResult::Parse(const web::json::object& object, const utility::string_t& key, std::wstring& out)
{
    return ReadJsonField(object, key, out);
}

bool IMsgResult::Parse(const web::json::object& object, const utility::string_t& key, int& out)
{
    return ReadJsonField(object, key, out);
}

bool IMsgResult::Parse(const web::json::object& object, const utility::string_t& key, double& out)
{
    return ReadJsonField(object, key, out);
}

bool IMsgResult::Parse(const web::json::object& object, const utility::string_t& key, bool& out)
{
    return ReadJsonField(object, key, out);
}

bool IMsgResult::Parse(const web::json::object& object, const utility::string_t& key, wxLongLongNative& out)
{
    return ReadJsonField(object, key, out);
}
