#include "ReadJsonField.h"

#include <exception>

namespace
{
// Finds the member and converts it; any failure of the conversion answers false.
template <typename T, typename Convert>
bool ReadConverted(const web::json::object& object, const utility::string_t& key, T& out, Convert convert)
{
    try
    {
        const auto found = object.find(key);
        if (found == object.end())
            return false;
        const web::json::value member = found->second;
        T converted = convert(member);
        out = converted;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, web::json::value& out)
{
    const auto found = object.find(key);
    if (found == object.end())
        return false;
    out = found->second;
    return true;
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, wxString& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) {
        return wxString::FromUTF8(v.as_string().c_str(), v.as_string().size());
    });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, std::wstring& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) {
        const utility::string_t& text = v.as_string();
        return wxString::FromUTF8(text.c_str(), text.size()).ToStdWstring();
    });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, int& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) { return v.as_integer(); });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, double& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) { return v.as_double(); });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, bool& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) { return v.as_bool(); });
}

bool ReadJsonField(const web::json::object& object, const utility::string_t& key, wxLongLongNative& out)
{
    return ReadConverted(object, key, out, [](const web::json::value& v) {
        return wxLongLongNative(static_cast<wxLongLong_t>(v.as_number().to_int64()));
    });
}
