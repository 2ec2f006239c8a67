/*
 * Forwards each Parse overload to ReadJsonField with the key converted to UTF-8; the type of `out`
 * selects the overload and with it the kind of value wanted.
 */
#include "IHttpFileResult.h"

#include "ReadJsonField.h"

bool IHttpFileResult::Parse(const web::json::object& object, const wxString& key, wxString& out)
{
    return ReadJsonField(object, key.utf8_string(), out);
}

bool IHttpFileResult::Parse(const web::json::object& object, const wxString& key, std::wstring& out)
{
    return ReadJsonField(object, key.utf8_string(), out);
}

bool IHttpFileResult::Parse(const web::json::object& object, const wxString& key, int& out)
{
    return ReadJsonField(object, key.utf8_string(), out);
}

bool IHttpFileResult::Parse(const web::json::object& object, const wxString& key, double& out)
{
    return ReadJsonField(object, key.utf8_string(), out);
}

bool IHttpFileResult::Parse(const web::json::object& object, const wxString& key, bool& out)
{
    return ReadJsonField(object, key.utf8_string(), out);
}

// Hands out the member as a JSON value, which lets the caller go into a nested object or array
// itself.
bool IHttpFileResult::Parse(const web::json::object& object, const wxString& key, web::json::value& out)
{
    return ReadJsonField(object, key.utf8_string(), out);
}
