#pragma once

#include <string>

#include <cpprest/json.h>
#include <wx/longlong.h>
#include <wx/string.h>

// Typed readers of one member of a JSON object, used by every reply parser. Each answers
// false, leaving `out` untouched, when the key is absent or the member is of another kind,
// so a caller may preset a default and ignore the answer. Keys match case-sensitively.
bool ReadJsonField(const web::json::object& object, const utility::string_t& key, web::json::value& out);
bool ReadJsonField(const web::json::object& object, const utility::string_t& key, wxString& out);
bool ReadJsonField(const web::json::object& object, const utility::string_t& key, std::wstring& out);
// Numbers with a fraction are truncated toward zero; a number beyond the integer's range
// counts as another kind.
bool ReadJsonField(const web::json::object& object, const utility::string_t& key, int& out);
bool ReadJsonField(const web::json::object& object, const utility::string_t& key, double& out);
// Only true and false; numbers and texts do not count.
bool ReadJsonField(const web::json::object& object, const utility::string_t& key, bool& out);
bool ReadJsonField(const web::json::object& object, const utility::string_t& key, wxLongLongNative& out);

// The value as an int, as the int reader takes it; throws web::json::json_exception for a
// value of another kind or beyond the range.
int ReadJsonInteger(const web::json::value& value);
